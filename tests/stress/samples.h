// A small intact example of each kind of outside data, and what reads it.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct sample {
    std::string name;
    std::wstring extension;
    void (*use)(const std::wstring& file);
    // May leave files in the temporary folder that the bytes refer to.
    std::function<std::string()> make_bytes;
    // For the long run.
    int mutations = 3000;
};

const std::vector<sample>& samples();
