/*
 * Checks an address and hands it to an opener program in a child process. OpenUrl does not wait
 * for the child; it records the pid, and Reap collects finished ones on the next OpenUrl and on
 * destruction.
 */
#include "engine/services/net/XdgBrowser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Logger.h"

extern char** environ;

namespace kx {
namespace {

constexpr std::size_t kMaxUrlBytes = 4096;

// Folds only ASCII letters of the text, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

XdgBrowser::XdgBrowser(std::string program) : program_(std::move(program)) {}

// Does not wait: an opener still running at this point carries on by itself.
XdgBrowser::~XdgBrowser() { Reap(); }

bool XdgBrowser::IsWebUrl(std::string_view url) {
    if (url.size() > kMaxUrlBytes) return false;
    std::size_t rest = 0;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (rest >= url.size()) return false;
    const char first = url[rest];
    if (first == '/' || first == '?' || first == '#' || first == ':' || first == '@') return false;  // no host
    for (const char c : url) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control
        // characters without the cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) return false;
    }
    return true;
}

bool XdgBrowser::OpenUrl(std::string_view url) {
    Reap();
    if (!IsWebUrl(url)) {
        // The address may come from remote settings: show no more of it than needed.
        Logger::Warning("browser: refused to open an address that is not an http or https page (" +
                        std::string(url.substr(0, 80)) + ")");
        return false;
    }
    const std::string address(url);
    // argv takes pointers to mutable characters, hence the local copy of the name.
    std::string program = program_;
    char* argv[] = {program.data(), const_cast<char*>(address.c_str()), nullptr};
    pid_t pid = 0;
    const int rc = program_.find('/') == std::string::npos
                       ? posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv, environ)
                       : posix_spawn(&pid, program_.c_str(), nullptr, nullptr, argv, environ);
    // posix_spawn returns the error number itself and does not report through errno.
    if (rc != 0) {
        Logger::Warning("browser: cannot start " + program_ + ": " + std::strerror(rc));
        return false;
    }
    children_.push_back(pid);
    return true;
}

void XdgBrowser::Reap() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        // waitpid gives 0 while the child runs, which keeps the pid listed. ECHILD means there is
        // no such child left to collect, so the pid is dropped as well.
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

}  // namespace kx
