#pragma once
// A fresh folder of the temporary directory that only its owner may enter,
// removed with all it holds when the object goes.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

class TScratchFolder {
  public:
    explicit TScratchFolder(const std::string& prefix) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        path_ = mkdtemp(pattern.data());
    }
    ~TScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};
