/*
 * Chooses the folder for the player's files and turns relative names into paths inside it.
 * open_user_files_dir stores the choice in user_files_dir, which user_file reads for each path, so
 * it has to run before the first path is asked for. move_program_user_files comes after it, once
 * the log is open, because it needs the chosen folder and logs what it does.
 */
#include "shell/user_files.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/file.h"
#include "platform/str.h"
#include "shell/log.h"

namespace fs = std::filesystem;

std::string user_files_dir;

namespace {

// The same folder under two names (QUILLIMO_USER_DIR may name the program's own folder).
bool same_folder(const std::string& a, const std::string& b)
{
    // Device and inode identify a folder however its path is spelled; a path that stat cannot read
    // counts as different.
    struct stat sa, sb;
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// A rename, or a copy and a removal across file systems; the source goes only once the copy is
// whole.
bool move_file(const fs::path& from, const fs::path& to)
{
    // The caller must have found the target name free: rename replaces a file of that name, and
    // the clean-up after a failed copy removes it.
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec) return true;
    if (ec != std::errc::cross_device_link) return false;
    if (!fs::copy_file(from, to, fs::copy_options::none, ec) || ec) {
        fs::remove(to, ec);
        return false;
    }
    fs::remove(from, ec);
    return true;
}

}  // namespace

std::string user_file(const std::string& relative)
{
    return user_files_dir.empty() ? relative : user_files_dir + "/" + relative;
}

std::string choose_user_files_dir(bool& make_it)
{
    make_it = false;
    const char* own = std::getenv("QUILLIMO_USER_DIR");
    if (own && *own) return own;
    make_it = true;
    const char* data_home = std::getenv("XDG_DATA_HOME");
    if (data_home && data_home[0] == '/') return std::string(data_home) + "/quillimo";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share/quillimo";
    // Back to false, or open_user_files_dir would join the empty name into "/user" and "/game" at
    // the root.
    make_it = false;
    return "";
}

int open_user_files_dir()
{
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

int move_program_user_files()
{
    write_log("USER: player files in " + (user_files_dir.empty() ? std::string("the program's folder") : user_files_dir));
    const std::string target = user_file("user");
    struct stat st;
    if (stat(target.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) write_log("USER: no folder " + target);
    // With QUILLIMO_USER_DIR set to "." the target is "./user", the same folder as "user", and
    // there is nothing to move.
    if (user_files_dir.empty() || stat("user", &st) != 0 || same_folder("user", target)) return 0;
    TDirListingRef dir = file_dir_open("user");
    int moved = 0;
    for (std::string name = file_dir_next(dir); !name.empty(); name = file_dir_next(dir)) {
        const std::string from = "user/" + name, to = target + "/" + name;
        struct stat fs_from, fs_to;
        // lstat does not follow links, so symbolic links and subfolders are passed over.
        if (lstat(from.c_str(), &fs_from) != 0 || !S_ISREG(fs_from.st_mode)) continue;
        if (lstat(to.c_str(), &fs_to) == 0) {
            write_log("USER: " + from + " stays: " + to + " is there already");
        } else if (move_file(from, to)) {
            write_log("USER: " + from + " moved to " + to);
            ++moved;
        } else {
            write_log("USER: " + from + " could not be moved to " + to);
        }
    }
    file_dir_close(dir);
    return moved;
}
