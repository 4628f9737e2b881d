#include "session/session_engine.h"

#include "common/core/core.h"
#include "contracts/writer.h"
#include "session/capture/capture_listener.h"
#include "session/capture/mixing_thread.h"
#include "session/capture/wave_capture.h"
#include "session/cast_session.h"
#include "session/kernel_streaming/kernel_streaming_capture.h"
#include "session/session_control.h"
#include "session/session_names.h"
#include "session/session_settings.h"
#include "session/session_sink.h"

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <chrono>
#include <cwctype>
#include <mutex>

namespace {

constexpr wchar_t cannot_open_device[] = L"녹음장치를 열수 없습니다.";

std::unique_ptr<capture_source> create_capture_source(int type) {
    if (type == 1)
        return std::make_unique<kernel_streaming_capture>();
    return std::make_unique<wave_capture>();
}

class session_engine final : public static_component<session_sink> {
public:
    ~session_engine() { close(); }

    void open_source() override {
        engine.capture_method = sessions().get_capture_method();
        capture_type_ = sessions().get_capture_type();
        engine.voice_on = sessions().is_voice_on();
        update_ks_monitor();
        replace_capture_source();
    }

    // The login to a server may take seconds: the engine lock, which the players' taps wait for, is not held for it.
    void start() override {
        if (mixing_)
            return;
        const auto pressed = std::chrono::steady_clock::now();
        status.listener_count = 0;
        status.bytes_sent = 0;
        status.bytes_recorded = 0;
        const bool cast = sessions().get_kind() == session_kind::cast;
        const std::wstring encoder_name =
            settings.get(cast ? &session_settings::cast : &session_settings::record).encoder;
        for (auto candidate : components<writer>())
            if (!encoder_ && same_text(file_name_of(candidate->get_module_path()), encoder_name))
                encoder_ = std::move(candidate);
        if (!encoder_) {
            add_message(L"인코더를 생성할 수 없습니다");
            return;
        }
        mixing_options options;
        if (cast) {
            if (!encoder_->open(writer_use::cast, L"c:\\dummy", nullptr)) {
                encoder_.reset();
                add_message(L"인코더를 초기화할 수 없습니다");
                return;
            }
            auto broadcast = std::make_unique<cast_session>();
            if (!broadcast->start()) {
                encoder_.reset();
                return;
            }
            {
                std::lock_guard hold_cast(cast_lock_);
                cast_ = std::move(broadcast);
            }
            options.cast = cast_.get();
            run(std::move(options));
            return;
        }
        // Settling the folders saves the settings, and the encoder writes its file: on a busy disk each may take a
        // second, which the recording keeps. The sources are queued from the press, and the clock counts from there.
        set_running(true);
        options.began = pressed;
        settle_media_folders();
        const session_settings s = settings.get();
        SHCreateDirectoryExW(nullptr, s.record.folder.c_str(), nullptr);
        const std::wstring path = s.record.folder + L"\\" + name_by_rule(s.record.file, L"녹음");
        if (!encoder_->open(writer_use::record, path.c_str(), nullptr)) {
            set_running(false);
            encoder_.reset();
            add_message(L"인코더를 초기화할 수 없습니다");
            return;
        }
        {
            auto_sync hold(engine.lock);
            status.current_file = encoder_->get_file_path();
        }

        if (s.record_fade && s.record_fade_length > 0)
            options.fade_ms = s.record_fade_length;
        if (s.record_pause_fade && s.record_pause_fade_length > 0)
            options.pause_fade_ms = s.record_pause_fade_length;
        if (s.record_remove_silence) {
            options.silence = std::make_unique<silence_filter>();
            if (!options.silence->configure(&mix_format, s.record_remove_silence_db))
                options.silence.reset();
        }
        run(std::move(options));
    }

    void pause(bool paused) override {
        if (sessions().get_kind() == session_kind::cast)
            return;
        engine.paused = paused;
        auto_sync hold(engine.lock);
        if (mixing_)
            mixing_->on_pause(paused);
    }

    void stop() override {
        // A recording's sources are queued until its thread has taken all that was due by the stop.
        bool casting = false;
        {
            std::lock_guard hold_cast(cast_lock_);
            casting = cast_ != nullptr;
        }
        if (casting)
            engine.running = false;
        if (mixing_)
            mixing_->finish();
        engine.running = false;
        std::unique_ptr<cast_session> ended;
        {
            std::lock_guard hold_cast(cast_lock_);
            ended = std::move(cast_);
        }
        ended.reset();
        auto_sync hold(engine.lock);
        mixing_.reset();
        engine.paused = false;
        if (encoder_) {
            encoder_->close();
            encoder_.reset();
        }
    }

    void send_title(const wchar_t* text) override {
        std::lock_guard hold(cast_lock_);
        if (text && *text && cast_)
            cast_->send_title(text);
    }

    void close() override {
        stop();
        capture_.reset();
        auto_sync hold(engine.lock);
        monitor_mode_ = 1;
        capture_type_ = 1;
        status.messages.clear();
        status.current_file.clear();
    }

    // The old source's capture thread is joined without the engine lock, which its listener may be waiting for.
    void set_capture_type(int type) {
        const bool changed = type != capture_type_;
        capture_type_ = type;
        update_ks_monitor();
        if (changed)
            replace_capture_source();
    }

    void set_monitor_mode(int mode) {
        monitor_mode_ = mode;
        update_ks_monitor();
    }

    void update_ks_monitor() {
        status.ks_monitor = capture_type_ == 1 && monitor_mode_ == 1 && engine.capture_method == 0 && engine.voice_on;
    }

private:
    // A start that fails leaves nothing queued for the next one.
    void set_running(bool running) {
        auto_sync hold(engine.lock);
        engine.running = running;
        if (!running)
            for (const auto& fifo : engine.fifos)
                fifo->flush();
    }

    void run(mixing_options options) {
        auto_sync hold(engine.lock);
        engine.paused = false;
        engine.running = true;
        mixing_ = std::make_unique<mixing_thread>(*encoder_, std::move(options));
        if (mixing_->create())
            mixing_->priority(THREAD_PRIORITY_HIGHEST);
    }

    void replace_capture_source() {
        capture_.reset();
        auto source = create_capture_source(capture_type_);
        if (source && source->open()) {
            source->start();
            capture_ = std::move(source);
        } else {
            add_message(cannot_open_device);
        }
    }

    std::unique_ptr<capture_source> capture_;
    component_ptr<writer> encoder_;
    std::unique_ptr<mixing_thread> mixing_;
    std::mutex cast_lock_;
    std::unique_ptr<cast_session> cast_;
    int monitor_mode_ = 1;
    int capture_type_ = 1;
};

// Queues the captured sound while it is wanted: always in the sound-card method, with the voice on when mixing.
class capture_queue final : public static_component<capture_listener> {
public:
    void on_capture_audio(const audio_format*, const void* data, int bytes) override {
        if (engine.paused)
            return;
        if (engine.running && (engine.capture_method != 0 || engine.voice_on)) {
            auto_sync hold(engine.lock);
            if (!fifo_)
                fifo_ = add_fifo();
            fifo_->write(data, bytes);
        } else {
            forget();
        }
    }

    void on_capture_stop() override { forget(); }

private:
    void forget() {
        auto_sync hold(engine.lock);
        if (fifo_)
            remove_fifo(std::exchange(fifo_, nullptr));
    }

    sync_chunk* fifo_ = nullptr;
};

static_component_registrar<session_engine> engine_record;
static_component_registrar<capture_queue> capture_queue_record;

} // namespace

sync_chunk* add_fifo() {
    auto_sync hold(engine.lock);
    engine.fifos.push_back(std::make_unique<sync_chunk>());
    return engine.fifos.back().get();
}

void remove_fifo(sync_chunk* fifo) {
    auto_sync hold(engine.lock);
    std::erase_if(engine.fifos, [&](const auto& owned) { return owned.get() == fifo; });
}

void add_message(std::wstring text) {
    auto_sync hold(engine.lock);
    status.messages.push_back(std::move(text));
}

std::wstring take_messages() {
    auto_sync hold(engine.lock);
    std::wstring joined;
    for (const auto& text : status.messages)
        joined += (joined.empty() ? L"" : L"\n") + text;
    status.messages.clear();
    return joined;
}

std::wstring current_file() {
    auto_sync hold(engine.lock);
    return status.current_file;
}

void engine_set_capture_type(int type) {
    engine_record.get_component()->set_capture_type(type);
}

void engine_set_capture_method(int method) {
    auto_sync hold(engine.lock);
    engine.capture_method = method;
    engine_record.get_component()->update_ks_monitor();
}

void engine_set_voice(bool on) {
    auto_sync hold(engine.lock);
    engine.voice_on = on;
    engine_record.get_component()->update_ks_monitor();
}

void engine_set_monitor_mode(int mode) {
    engine_record.get_component()->set_monitor_mode(mode);
}
