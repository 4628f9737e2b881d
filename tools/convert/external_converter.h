// One converter program at work on one output file: the conversion's worker writes PCM into it, and the run opens and
// closes it. The pipe reader collects what the program prints, the path of its file, under a lock of this object.
// `open`, `close` and `get_output_path` belong to the run's thread, `write` to the worker's, never at the same time.
#pragma once

#include "common/core/redirect.h"
#include "contracts/audio_format.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class tag;

class external_converter : public redirect {
public:
    // The program, "vumo_convert.exe", lies in the program folder.
    static std::wstring command_line(const std::wstring& program, const std::wstring& encoder_path,
                                     const std::wstring& encoder_name, const std::wstring& folder,
                                     const std::wstring& file_name, const audio_format& format);

    external_converter() = default;
    ~external_converter() override;

    // `source_tag`, which may be null, must live until `close`, which copies its fields into the written file.
    bool open(const std::wstring& encoder_path, const std::wstring& encoder_name, const std::wstring& folder,
              const std::wstring& file_name, tag* source_tag, const audio_format& format);
    // Ends the program's input and waits for it to finish. True when it exited well and named its file; the tags are
    // copied only then.
    bool close_file();
    // The bytes taken, or -1 once the program has ended.
    int write(const void* data, int bytes);
    // What the program has printed so far; "" before it names its file, which may reach us late.
    std::wstring get_output_path();
    bool is_open() const { return open_; }
    // After `close_file`: the path that the program named.
    const std::wstring& written_path() const { return written_path_; }
    // After a `close_file` that failed: why, in words for the user; a full disk is named.
    std::wstring failure_reason() const;

private:
    void write_stdout(const char* data, int bytes) override;
    void copy_tags(const std::wstring& path);
    // Hands the batch to the feeder; false once the program has ended.
    bool flush();
    // On the feeder thread: writes the queued batches into the pipe until `close_file`.
    void feed();
    // Waits for the feeder to empty the queue and end. False when the program stopped taking input.
    bool stop_feeding();

    std::vector<char> batch_; // what `write` took and the feeder has not
    std::mutex queue_lock_;
    std::condition_variable queue_changed_;
    std::deque<std::vector<char>> queue_;
    std::size_t queued_bytes_ = 0;
    bool input_ended_ = false;
    std::atomic<bool> broken_ = false;
    std::thread feeder_;
    std::mutex lock_;
    std::string printed_;
    std::wstring written_path_;
    std::wstring folder_;
    std::wstring encoder_name_;
    std::optional<DWORD> exit_code_;
    tag* source_tag_ = nullptr;
    bool open_ = false;
};
