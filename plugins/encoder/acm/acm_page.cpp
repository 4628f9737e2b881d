/*
 * Edits the codec and MP3 format of one use, both held as list indices. on_create loads the stored
 * pair, on_command follows the selections in memory and refills the format list when the codec
 * changes, and on_apply writes the pair, so a selection reaches the settings only there.
 */
#include "plugins/encoder/acm/acm_page.h"

#include "plugins/encoder/acm/acm_codecs.h"
#include "plugins/encoder/acm/acm_mp3_writer.h"

namespace {

constexpr unsigned page_template = 101;
constexpr int codec_list = 1001, format_list = 1002;

} // namespace

acm_page::acm_page(const wchar_t* name, writer_use use) : options_page(page_template, name, L"Encoder"), use_(use) {}

void acm_page::on_create() {
    const std::vector<acm_codec>& codecs = acm_mp3_codecs();
    std::vector<std::wstring> names;
    for (const acm_codec& codec : codecs)
        names.push_back(codec.long_name);
    const acm_choice stored = read_acm_choice(use_).value_or(acm_choice{});
    stored_codec_ = codec_ = stored.codec;
    stored_format_ = stored.format;
    chosen_formats_.assign(codecs.size(), 0);
    // With no codec installed chosen_formats_ is empty while codec_ stays 0, so each place that
    // indexes it needs a guard such as this one.
    if (!codecs.empty())
        chosen_formats_[codec_] = stored_format_;
    set_choices(codec_list, names, codecs.empty() ? -1 : codec_);
    fill_formats();
}

void acm_page::fill_formats() {
    std::vector<std::wstring> lines;
    const std::vector<acm_codec>& codecs = acm_mp3_codecs();
    if (codec_ < int(codecs.size()))
        for (std::size_t i = 0; i < codecs[codec_].formats.size(); ++i)
            lines.push_back(describe_format(codecs[codec_].format(i)));
    set_choices(format_list, lines, lines.empty() ? -1 : chosen_formats_[codec_]);
}

void acm_page::on_command(int id, int code) {
    if (id == codec_list && code == CBN_SELCHANGE && selection(codec_list) >= 0) {
        codec_ = selection(codec_list);
        // Must come before fill_formats, which selects the row held here: the stored format for
        // the stored codec, the first one for another.
        chosen_formats_[codec_] = codec_ == stored_codec_ ? stored_format_ : 0;
        fill_formats();
    } else if (id == format_list && code == LBN_SELCHANGE && selection(format_list) >= 0 &&
               codec_ < int(chosen_formats_.size())) {
        chosen_formats_[codec_] = selection(format_list);
    }
}

void acm_page::on_apply() {
    if (chosen_formats_.empty())
        return;
    acm_settings.write(use_, {codec_, chosen_formats_[codec_]});
    stored_codec_ = codec_;
    stored_format_ = chosen_formats_[codec_];
}
