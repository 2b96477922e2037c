#include "services/user_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/file.h"
#include "platform/str.h"
#include "services/log.h"

namespace fs = std::filesystem;

std::string user_files_dir;
bool user_folder_at_start = false;

namespace {

// The same folder under two names (QUILLIMO_USER_DIR may name the program's own folder).
bool same_folder(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// A rename, or a copy and a removal across file systems; the source goes only once the copy is
// whole and in place. A kept original is copied, never renamed away.
bool move_file(const fs::path& from, const fs::path& to, bool keep_original) {
    std::error_code ec;
    if (!keep_original) {
        fs::rename(from, to, ec);
        if (!ec) return true;
        if (ec != std::errc::cross_device_link) return false;
    }
    if (!copy_file_into_place(from, to)) return false;
    if (!keep_original) fs::remove(from, ec);
    return true;
}

// Writes all n bytes, or fails.
bool write_all(int fd, const char* data, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, data, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        data += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// The lock file's descriptor, open for the whole run once the lock is taken.
int lock_fd = -1;

}  // namespace

bool copy_file_into_place(const std::string& from, const std::string& to) {
    struct stat st;
    if (lstat(to.c_str(), &st) == 0) return false;
    const int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) return false;
    if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return false;
    }
    const size_t slash = to.rfind('/');
    // The name of a save in progress: no listing shows it, and start-up removes one left behind.
    std::string temp = (slash == std::string::npos ? std::string(".") : to.substr(0, slash)) + "/.quillimo-save-XXXXXX";
    const int out = ::mkostemp(temp.data(), O_CLOEXEC);
    if (out < 0) {
        ::close(in);
        return false;
    }
    ::fchmod(out, st.st_mode & 0777);
    bool ok = true;
    char buffer[64 * 1024];
    for (;;) {
        ssize_t r = ::read(in, buffer, sizeof buffer);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) ok = false;
        if (r <= 0) break;
        if (!write_all(out, buffer, static_cast<size_t>(r))) {
            ok = false;
            break;
        }
    }
    ::close(in);
    ok = ::fsync(out) == 0 && ok;
    ok = ::close(out) == 0 && ok;
    if (ok && ::rename(temp.c_str(), to.c_str()) != 0) ok = false;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

std::string user_file(const std::string& relative) {
    return user_files_dir.empty() ? relative : user_files_dir + "/" + relative;
}

std::string choose_user_files_dir(bool& make_it) {
    make_it = false;
    const char* own = std::getenv("QUILLIMO_USER_DIR");
    if (own && *own) return own;
    make_it = true;
    const char* data_home = std::getenv("XDG_DATA_HOME");
    if (data_home && data_home[0] == '/') return std::string(data_home) + "/quillimo";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share/quillimo";
    make_it = false;
    return "";
}

int open_user_files_dir() {
    bool make_it = false;
    user_files_dir = choose_user_files_dir(make_it);
    while (user_files_dir.size() > 1 && user_files_dir.back() == '/') user_files_dir.pop_back();
    if (make_it) {
        std::error_code ec;
        for (const char* sub : {"user", "game"}) fs::create_directories(user_files_dir + "/" + sub, ec);
        // Reported once the log is open: the game goes on, and what cannot be saved is not.
    }
    return 0;
}

int move_program_user_files() {
    write_log("USER: player files in " + (user_files_dir.empty() ? std::string("the program's folder") : user_files_dir));
    const std::string target = user_file("user");
    struct stat st;
    user_folder_at_start = stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    if (!user_folder_at_start) write_log("USER: no folder " + target);
    if (user_files_dir.empty() || stat("user", &st) != 0 || same_folder("user", target)) return 0;
    // A user/ that is a link may lead to a folder that belongs to something else: its files are
    // copied and it is left as it was.
    struct stat link_st;
    const bool keep_originals = lstat("user", &link_st) == 0 && S_ISLNK(link_st.st_mode);
    TDirListingRef dir = file_dir_open("user");
    int moved = 0;
    for (std::string name = file_dir_next(dir); !name.empty(); name = file_dir_next(dir)) {
        const std::string from = "user/" + name, to = target + "/" + name;
        struct stat fs_from, fs_to;
        if (name == lock_file_name) continue;
        if (lstat(from.c_str(), &fs_from) != 0 || !S_ISREG(fs_from.st_mode)) continue;
        if (lstat(to.c_str(), &fs_to) == 0) {
            write_log("USER: " + from + " stays: " + to + " is there already");
        } else if (move_file(from, to, keep_originals)) {
            write_log("USER: " + from + (keep_originals ? " copied to " : " moved to ") + to);
            ++moved;
        } else {
            write_log("USER: " + from + " could not be moved to " + to);
        }
    }
    file_dir_close(dir);
    return moved;
}

int lock_user_files() {
    if (lock_fd >= 0) return 1;
    const std::string path = user_file("user/" + std::string(lock_file_name));
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return held ? 0 : -1;
    }
    lock_fd = fd;
    return 1;
}
