#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

// A fresh folder under the system temp folder, removed with everything in it.
struct CoreTestDir {
    std::filesystem::path path;
    CoreTestDir() {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() /
               ("gh-core-" + std::to_string(::getpid()) + "-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path);
    }
    ~CoreTestDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};
