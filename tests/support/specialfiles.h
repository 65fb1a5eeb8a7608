// Things that are no regular file, put where a program expects one, and a
// bound that ends a test whose call blocks on one.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace zandle::testing {

// What stands in a file's place, and the words a message uses for it.
struct SpecialFile
{
    const char *name;
    const char *words; // what the refusal says it is
    void (*make)(const std::filesystem::path &at);
};

inline const std::vector<SpecialFile> &specialFiles()
{
    static const std::vector<SpecialFile> rows{
        {"NamedPipe", "a named pipe",
         [](const std::filesystem::path &at) {
             if (::mkfifo(at.c_str(), 0600) != 0)
                 throw std::runtime_error("cannot make a named pipe");
         }},
        {"Folder", "a folder",
         [](const std::filesystem::path &at) { std::filesystem::create_directory(at); }},
        {"DeviceZero", "a device",
         [](const std::filesystem::path &at) { std::filesystem::create_symlink("/dev/zero", at); }},
        {"DeviceNull", "a device",
         [](const std::filesystem::path &at) { std::filesystem::create_symlink("/dev/null", at); }},
        {"LinkLoop", "a loop of symbolic links",
         [](const std::filesystem::path &at) {
             std::filesystem::create_symlink(at.filename().string() + ".other", at);
             std::filesystem::create_symlink(at.filename(), at.string() + ".other");
         }},
        {"DanglingLink", "which does not exist",
         [](const std::filesystem::path &at) { std::filesystem::create_symlink("not-there", at); }},
    };
    return rows;
}

// Ends the whole test program, as a failure, when it is still alive after
// the bound: a call that blocks on a named pipe or reads a device without
// end fails the test instead of hanging it.
class BlockingBound
{
public:
    explicit BlockingBound(std::string what, std::chrono::seconds bound = std::chrono::seconds(60))
        : m_thread([this, what = std::move(what), bound] {
              std::unique_lock<std::mutex> lock(m_mutex);
              if (!m_done.wait_for(lock, bound, [this] { return m_disarmed; })) {
                  std::fprintf(stderr, "BLOCKED: %s did not return within %lld s\n", what.c_str(),
                               static_cast<long long>(bound.count()));
                  std::fflush(stderr);
                  std::_Exit(3);
              }
          })
    {
    }
    ~BlockingBound()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_disarmed = true;
        }
        m_done.notify_all();
        m_thread.join();
    }
    BlockingBound(const BlockingBound &) = delete;
    BlockingBound &operator=(const BlockingBound &) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_disarmed = false;
    std::thread m_thread;
};

} // namespace zandle::testing
