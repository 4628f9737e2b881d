/*
 * Builds the addresses of ranking pages and reads stations out of the HTML they return. A page is
 * converted to UTF-8 and parsed into a libxml2 tree; the table holding the column titles is found
 * by its text, and the next table in document order is taken as the ranking. Its rows become
 * entries by cell position, and a short last row gives the number of pages. The search and ranking
 * pages differ only in the layout chosen. The node pointers passed between the helpers belong to
 * the document and are valid only while it lives.
 */
#include "library/radio/ranking_directory.h"

#include "common/core/text.h"
#include "library/radio/directory_request.h"

#include <libxml/HTMLparser.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>

const ranking_genre ranking_genres[17] = {
    {L"선택하지않음", L""}, {L"10/20대", L"T2AG"},  {L"20/30대", L"T3AG"},   {L"30/40대", L"T4AG"},
    {L"40/50대", L"T5AG"},  {L"최신가요", L"GYKR"}, {L"발라드", L"BLKR"},    {L"나이트/댄스", L"NTKR"},
    {L"POP", L"PPUS"},      {L"락/힙합", L"HPKR"},  {L"클래식", L"CLCL"},    {L"재즈/뉴에이지", L"JZCL"},
    {L"월드뮤직", L"WOMS"}, {L"O.S.T", L"CNCL"},    {L"종교/기타", L"OTHR"}, {L"트로트", L"TRKR"},
    {L"CCM", L"CHRG"},
};

namespace {

// Where one kind of page keeps its data. The header is compared with text stripped of blanks, so
// it must be written without any; the cell numbers count from zero.
struct layout {
    std::wstring_view header;
    std::size_t name_cell, listeners_cell, link_cell;
};

constexpr layout ranking_layout{L"순위방송국명평균청취수최대청취수", 2, 3, 9};
constexpr layout search_layout{L"방송국명평균청취수최대청취수", 1, 2, 7};
// A row with fewer cells is not read as a station. The name and listener cells of both layouts lie
// below this number, so only link_cell needs a bounds check of its own.
constexpr std::size_t station_row_cells = 8;

struct document_closer {
    void operator()(htmlDocPtr document) const { xmlFreeDoc(document); }
};

bool is_element(xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && xmlStrcasecmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

std::wstring text_of(const xmlChar* text) {
    return text ? from_utf8(reinterpret_cast<const char*>(text)) : std::wstring();
}

// All the text inside the node.
std::wstring inner_text(xmlNode* node) {
    // libxml2 returns a newly allocated copy, which has to be released with xmlFree after the
    // conversion.
    xmlChar* content = xmlNodeGetContent(node);
    std::wstring text = text_of(content);
    xmlFree(content);
    return text;
}

// Every element below the node, in document order, without recursion: a page may nest deeply.
template <class Visit>
void walk_elements(xmlNode* top, Visit visit) {
    for (xmlNode* node = top->children; node && node != top;) {
        if (node->type == XML_ELEMENT_NODE && !visit(node))
            return;
        if (node->children && node->type == XML_ELEMENT_NODE) {
            node = node->children;
            continue;
        }
        // Climbs until a node has a next sibling. Arriving at top means that the subtree is
        // finished, and top's own siblings are not entered.
        while (node != top && !node->next)
            node = node->parent;
        if (node != top)
            node = node->next;
    }
}

std::vector<xmlNode*> children_named(xmlNode* parent, const char* name) {
    std::vector<xmlNode*> found;
    for (xmlNode* child = parent->children; child; child = child->next)
        if (is_element(child, name))
            found.push_back(child);
    return found;
}

// A table's own rows, also those of its sections, but not those of tables inside it.
std::vector<xmlNode*> rows_of(xmlNode* table) {
    std::vector<xmlNode*> rows;
    for (xmlNode* child = table->children; child; child = child->next) {
        if (is_element(child, "tr"))
            rows.push_back(child);
        else if (is_element(child, "thead") || is_element(child, "tbody") || is_element(child, "tfoot"))
            std::ranges::copy(children_named(child, "tr"), std::back_inserter(rows));
    }
    return rows;
}

std::vector<xmlNode*> cells_of(xmlNode* row) {
    std::vector<xmlNode*> cells;
    for (xmlNode* child = row->children; child; child = child->next)
        if (is_element(child, "td") || is_element(child, "th"))
            cells.push_back(child);
    return cells;
}

std::wstring without_blanks(std::wstring_view text) {
    std::wstring kept;
    for (wchar_t c : text)
        if (c != L' ' && c != L'\r' && c != L'\n' && c != L'\t' && c != L'\xA0')
            kept += c;
    return kept;
}

// Cuts the text at the unit, drops the commas and reads the leading digits: "1,234명" becomes
// "1234" and gives 1234. Text that does not start with a digit after trimming gives 0.
int listeners_in(std::wstring text) {
    if (std::size_t unit = text.find(L'명'); unit != text.npos && unit > 0)
        text.resize(unit);
    std::erase(text, L',');
    std::wstring_view number = trimmed(text);
    std::size_t digits = std::min(number.find_first_not_of(L"0123456789"), number.size());
    return digits ? parse_int(number.substr(0, digits)).value_or(0) : 0;
}

// The first PLS address that the cell's markup names, in its attributes or its text, as it is written there.
std::wstring playlist_address_in(xmlNode* cell) {
    std::vector<std::wstring> texts;
    walk_elements(cell, [&](xmlNode* element) {
        for (xmlAttr* attribute = element->properties; attribute; attribute = attribute->next)
            texts.push_back(inner_text(reinterpret_cast<xmlNode*>(attribute)));
        return true;
    });
    texts.push_back(inner_text(cell));
    for (const std::wstring& text : texts) {
        // The search runs on a lower-case copy, but the address is cut from the original at the
        // same offsets, so both must have the same length. The 4 takes in ".pls" itself. Only the
        // first match of each text is tried; if it is refused, the next text follows.
        std::wstring lower = lower_case(text);
        std::size_t start = lower.find(L"http://");
        std::size_t end = start == lower.npos ? lower.npos : lower.find(L".pls", start);
        if (end == lower.npos)
            continue;
        std::wstring address(trimmed(std::wstring_view(text).substr(start, end + 4 - start)));
        if (is_station_address(address))
            return address;
    }
    return {};
}

// Takes the number in the last pair of brackets as the page count: "[1] [2] [12]" gives 12.
// Without brackets there is one page; brackets that hold no number give 0, and large numbers are
// capped at max_ranking_pages.
int page_count_in(std::wstring_view text) {
    text = trimmed(text);
    std::size_t open = text.rfind(L'[');
    if (open == text.npos)
        return 1;
    std::wstring_view after = text.substr(open + 1);
    std::size_t close = after.rfind(L']');
    if (close == after.npos)
        return 1;
    return std::clamp(parse_int(trimmed(after.substr(0, close))).value_or(0), 0, max_ranking_pages);
}

// The first table whose text begins with the titles is only a marker; the next table the walk
// meets, even one nested inside it, is the result. Null when either is absent.
xmlNode* ranking_table_in(htmlDocPtr document, const layout& chosen) {
    xmlNode* header = nullptr;
    xmlNode* ranking = nullptr;
    walk_elements(reinterpret_cast<xmlNode*>(document), [&](xmlNode* element) {
        if (!is_element(element, "table"))
            return true;
        if (header) {
            ranking = element;
            return false;
        }
        if (without_blanks(inner_text(element)).starts_with(chosen.header))
            header = element;
        return true;
    });
    return ranking;
}

} // namespace

std::wstring ranking_page_address(std::wstring_view search, std::wstring_view genre_code, int page) {
    std::wstring site = ranking_site_address();
    // Callers count pages from 0 and the site from 1: page 0 asks for page=1, and a page out of
    // range becomes the nearest valid one. A search text takes precedence over a genre code.
    int number = std::clamp(page, 0, max_ranking_pages - 1) + 1;
    if (!search.empty())
        return site +
               format_wide(L"/rank/search?keyname=cname&keyword=%s&page=%d", percent_encoded(to_ansi(search)), number);
    if (!genre_code.empty())
        return site + format_wide(L"/rank/genre?code=%s&page=%d", percent_encoded(to_ansi(genre_code)), number);
    return site + format_wide(L"/rank/index?page=%d", number);
}

namespace {

// Nothing for a page without the table that heads the ranking.
std::optional<ranking_page> parse_ranking_page(std::string_view html, bool search) {
    ranking_page page;
    // The answer is taken to be in the ANSI code page. Since the text is UTF-8 from here on, the
    // parser is told so explicitly, whatever charset the page itself declares.
    std::string text = to_utf8(from_ansi(html));
    if (text.empty() || text.size() > INT_MAX)
        return std::nullopt;
    // Recovery lets malformed HTML still give a tree, and NONET keeps the parser from fetching
    // anything over the network.
    constexpr int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET;
    std::unique_ptr<xmlDoc, document_closer> document(
        htmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, "UTF-8", options));
    if (!document)
        return std::nullopt;
    const layout& chosen = search ? search_layout : ranking_layout;
    xmlNode* table = ranking_table_in(document.get(), chosen);
    if (!table)
        return std::nullopt;

    std::vector<xmlNode*> rows = rows_of(table);
    for (std::size_t index = 0; index < rows.size(); ++index) {
        std::vector<xmlNode*> cells = cells_of(rows[index]);
        if (cells.size() >= station_row_cells) {
            // A ranking row of 8 or 9 cells has no cell 9; its station is kept, with an empty
            // address.
            page.entries.push_back({
                .address = chosen.link_cell < cells.size() ? playlist_address_in(cells[chosen.link_cell]) : L"",
                .name = std::wstring(trimmed(inner_text(cells[chosen.name_cell]))),
                .listeners = listeners_in(inner_text(cells[chosen.listeners_cell])),
            });
        } else if (index + 1 == rows.size() && !cells.empty()) {
            // Only the last row can hold the page links, and only when it is too short for a
            // station. A blank first cell leaves the page count at its default.
            if (std::wstring links = inner_text(cells[0]); !trimmed(links).empty())
                page.page_count = page_count_in(links);
        }
    }
    return page;
}

} // namespace

ranking_page read_ranking_page(std::string_view html, bool search) {
    return parse_ranking_page(html, search).value_or(ranking_page{});
}

// Overwrites the page in every case: after a failure it holds a default page, so the result alone
// tells a failed fetch from a ranking without stations. The flag search_layout hides the constant
// of that name here.
bool fetch_ranking_page(const std::wstring& address, bool search_layout, ranking_page& page,
                        const std::atomic<bool>& stop) {
    std::optional<std::string> answer = fetch_directory_answer(address, stop);
    std::optional<ranking_page> read = answer ? parse_ranking_page(*answer, search_layout) : std::nullopt;
    page = read.value_or(ranking_page{});
    return read.has_value();
}
