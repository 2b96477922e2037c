// Byte streams over files and over the embedded files, with the game's line and number rules.
// A stream opened for reading holds the whole file in memory (the game's files are small and read
// front to back); a stream that writes goes straight to the file descriptor, so every line is in
// the file when the call returns, which the log relies on.
#include "platform/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/sys.h"

struct TByteStream {
    // In memory (read-only): `data` points into `owned` or at an embedded file's bytes.
    std::vector<uint8_t> owned;
    const uint8_t* data = nullptr;
    // On disk (read and write): the descriptor, -1 once closed or for a memory stream.
    int fd = -1;
    bool on_disk = false;
    // A write stream goes to a temporary file beside its target, which takes the target's place
    // only when the stream closes after every write succeeded: a failed save never costs the
    // file that was there before.
    std::string temp_path;
    std::string target_path;
    bool write_failed = false;
    bool closed = false;
    size_t size = 0;
    size_t pos = 0;

    TByteStream() = default;
    TByteStream(const TByteStream&) = delete;
    TByteStream& operator=(const TByteStream&) = delete;
    ~TByteStream() {
        finish_write();
        if (fd >= 0) ::close(fd);
    }

    // A write stream's temporary file takes its target's place, or is dropped when a write failed.
    // False when the target was not replaced.
    bool finish_write() {
        if (temp_path.empty()) return true;
        bool ok = !write_failed && ::fsync(fd) == 0;
        ::close(fd);
        fd = -1;
        if (ok && ::rename(temp_path.c_str(), target_path.c_str()) != 0) ok = false;
        if (!ok) {
            ::unlink(temp_path.c_str());
            std::fprintf(stderr, "file: %s not saved (%s); the old file is kept\n", target_path.c_str(),
                         write_failed ? "a write failed" : std::strerror(errno));
        }
        temp_path.clear();
        return ok;
    }
};

struct TDirListing {
    std::vector<std::string> names;
    size_t next = 0;
};

namespace {

const std::string embedded_prefix = "incbin::";
// A save in progress: file_open_write's temporary name, the prefix and six random characters.
const std::string save_prefix = ".quillimo-save-";
constexpr size_t save_suffix_length = 6;
// A temporary file this old belongs to no save still running: saves take milliseconds.
constexpr time_t stale_save_seconds = 60;

bool is_save_temporary(const std::string& name) {
    return name.size() == save_prefix.size() + save_suffix_length && name.compare(0, save_prefix.size(), save_prefix) == 0;
}

bool is_embedded_path(const std::string& path) { return path.compare(0, embedded_prefix.size(), embedded_prefix) == 0; }

bool usable(const TByteStreamRef& s) { return s && !s->closed; }

// The size of an open descriptor, 0 when it cannot be told.
size_t fd_size(int fd) {
    struct stat st;
    if (fstat(fd, &st) != 0 || st.st_size < 0) return 0;
    return static_cast<size_t>(st.st_size);
}

// Another name in the same folder that equals `path`'s file name regardless of ASCII case
// (profiles are looked up by their upper-case name); "" when there is none.
std::string case_insensitive_match(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty()) return "";
    DIR* dir = opendir(folder.c_str());
    if (!dir) return "";
    std::string found;
    while (dirent* entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, name.c_str()) == 0) {
            found = slash == std::string::npos ? entry->d_name : path.substr(0, slash + 1) + entry->d_name;
            break;
        }
    }
    closedir(dir);
    return found;
}

// Opens a regular file for reading; -1 when there is none. The open never waits: a named pipe or
// a device where a data file should be would otherwise hold the game for ever before the type
// check. Anything but a regular file is refused (O_NONBLOCK changes nothing for a regular file).
int open_regular_for_reading(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st;
    const bool known = fstat(fd, &st) == 0;
    if (!known || !S_ISREG(st.st_mode)) {
        if (!known || !S_ISDIR(st.st_mode))
            std::fprintf(stderr, "file: %s is not a regular file; not read\n", path.c_str());
        ::close(fd);
        errno = EINVAL;   // something is there: no other spelling of the name is tried
        return -1;
    }
    return fd;
}

TByteStreamRef disk_stream(int fd) {
    auto s = std::make_shared<TByteStream>();
    s->fd = fd;
    s->on_disk = true;
    s->size = fd_size(fd);
    return s;
}

// Reads up to n bytes at the position and moves past them; gives how many were read.
size_t read_bytes(TByteStream& s, uint8_t* out, size_t n) {
    if (s.closed) return 0;
    if (!s.on_disk) {
        size_t k = std::min(n, s.size - s.pos);
        if (k) std::memcpy(out, s.data + s.pos, k);
        s.pos += k;
        return k;
    }
    size_t done = 0;
    while (done < n) {
        ssize_t r = ::pread(s.fd, out + done, n - done, static_cast<off_t>(s.pos));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        done += static_cast<size_t>(r);
        s.pos += static_cast<size_t>(r);
    }
    return done;
}

int read_byte(TByteStream& s) {
    uint8_t b;
    return read_bytes(s, &b, 1) == 1 ? b : -1;
}

void write_bytes(TByteStream& s, const uint8_t* in, size_t n) {
    if (s.closed || !s.on_disk) return;   // embedded files are read-only
    size_t done = 0;
    while (done < n) {
        ssize_t w = ::pwrite(s.fd, in + done, n - done, static_cast<off_t>(s.pos));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) { s.write_failed = true; break; }
        done += static_cast<size_t>(w);
        s.pos += static_cast<size_t>(w);
    }
    s.size = std::max(s.size, s.pos);
}

// Four bytes, little-endian; a value cut short by the end of the file reads as 0.
bool read_u32(const TByteStreamRef& s, uint32_t& v) {
    v = 0;
    if (!usable(s)) return false;
    uint8_t b[4];
    if (read_bytes(*s, b, 4) != 4) return false;
    v = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
    return true;
}

void write_u32(const TByteStreamRef& s, uint32_t v) {
    if (!usable(s)) return;
    uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                    static_cast<uint8_t>(v >> 24)};
    write_bytes(*s, b, 4);
}

TByteStreamRef open_for_reading(const std::string& path, size_t max_bytes, bool cut);

}  // namespace

TByteStreamRef file_open_read(const std::string& path, size_t max_bytes) {
    return open_for_reading(path, max_bytes, false);
}

TByteStreamRef file_open_read_start(const std::string& path, size_t max_bytes) {
    return open_for_reading(path, max_bytes, true);
}

namespace {

// A longer file than `max_bytes` is refused, or with `cut` read as its first max_bytes bytes.
TByteStreamRef open_for_reading(const std::string& path, size_t max_bytes, bool cut) {
    if (is_embedded_path(path)) {
        const unsigned char* data = nullptr;
        size_t size = 0;
        if (!sys_embedded_file(path.substr(embedded_prefix.size()), data, size)) return nullptr;
        auto s = std::make_shared<TByteStream>();
        s->data = data;
        s->size = size;
        return s;
    }
    int fd = open_regular_for_reading(path);
    if (fd < 0 && errno == ENOENT) {
        std::string other = case_insensitive_match(path);
        if (!other.empty()) fd = open_regular_for_reading(other);
    }
    if (fd < 0) return nullptr;
    size_t size = fd_size(fd);
    if (cut && size > max_bytes) {
        std::fprintf(stderr, "file: %s holds %zu bytes, more than the %zu it may; only its start is read\n",
                     path.c_str(), size, max_bytes);
        size = max_bytes;
    }
    if (size > max_bytes) {
        std::fprintf(stderr, "file: %s holds %zu bytes, more than the %zu it may; not read\n", path.c_str(), size,
                     max_bytes);
        ::close(fd);
        return nullptr;
    }
    auto s = std::make_shared<TByteStream>();
    s->owned.resize(size);
    size_t got = 0;
    while (got < s->owned.size()) {
        ssize_t r = ::read(fd, s->owned.data() + got, s->owned.size() - got);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        got += static_cast<size_t>(r);
    }
    ::close(fd);
    s->owned.resize(got);
    s->data = s->owned.data();
    s->size = got;
    return s;
}

}  // namespace

TByteStreamRef file_open_write(const std::string& path) {
    if (is_embedded_path(path)) return nullptr;
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    // The temporary name holds none of the endings the game lists folders by.
    std::string temp = folder + "/" + save_prefix + "XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return nullptr;
    ::fchmod(fd, 0644);
    TByteStreamRef s = disk_stream(fd);
    s->temp_path = temp;
    s->target_path = path;
    return s;
}

TByteStreamRef file_open(const std::string& path) {
    if (is_embedded_path(path)) return nullptr;
    int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fprintf(stderr, "file: %s is not a regular file; not opened\n", path.c_str());
        ::close(fd);
        return nullptr;
    }
    return disk_stream(fd);
}

void file_create_empty(const std::string& path) {
    if (is_embedded_path(path)) return;
    ::unlink(path.c_str());
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::fprintf(stderr, "file: cannot create %s: %s\n", path.c_str(), std::strerror(errno));
        return;
    }
    ::close(fd);
}

int file_close(const TByteStreamRef& s) {
    if (!usable(s)) return 0;
    const bool written = s->finish_write();
    if (s->fd >= 0) ::close(s->fd);
    s->fd = -1;
    s->closed = true;
    s->owned.clear();
    s->data = nullptr;
    s->size = s->pos = 0;
    return written ? 0 : -1;
}

int file_size(const TByteStreamRef& s) { return usable(s) ? static_cast<int>(s->size) : 0; }

int file_pos(const TByteStreamRef& s) { return usable(s) ? static_cast<int>(s->pos) : 0; }

void file_seek(const TByteStreamRef& s, int pos) {
    if (!usable(s)) return;
    s->pos = pos < 0 ? 0 : std::min(static_cast<size_t>(pos), s->size);
}

int file_at_end(const TByteStreamRef& s) { return !usable(s) || s->pos >= s->size ? 1 : 0; }

std::string file_read_line(const TByteStreamRef& s) {
    std::string line;
    if (!usable(s)) return line;
    for (int c; (c = read_byte(*s)) >= 0;) {
        if (c == '\n' || c == 0) break;
        if (c != '\r') line += static_cast<char>(c);
    }
    return line;
}

int32_t file_read_i32(const TByteStreamRef& s) {
    uint32_t v;
    return read_u32(s, v) ? static_cast<int32_t>(v) : 0;
}

float file_read_f32(const TByteStreamRef& s) {
    uint32_t v;
    if (!read_u32(s, v)) return 0.0f;
    float f;
    std::memcpy(&f, &v, sizeof f);
    return f;
}

void file_write_line(const TByteStreamRef& s, const std::string& text) {
    if (!usable(s)) return;
    std::string bytes = text + "\r\n";
    write_bytes(*s, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void file_write_i32(const TByteStreamRef& s, int32_t v) { write_u32(s, static_cast<uint32_t>(v)); }

void file_write_f32(const TByteStreamRef& s, float v) {
    uint32_t u;
    std::memcpy(&u, &v, sizeof u);
    write_u32(s, u);
}

std::string file_working_dir() {
    std::vector<char> buf(4096);
    while (!getcwd(buf.data(), buf.size())) {
        if (errno != ERANGE) return "";
        buf.resize(buf.size() * 2);
    }
    std::string dir = buf.data();
    while (!dir.empty() && dir.back() == '/') dir.pop_back();
    return dir;
}

// The names are read at once and sorted, so that every machine lists a folder in the same order.
TDirListingRef file_dir_open(const std::string& path) {
    DIR* dir = opendir(path.c_str());
    if (!dir) {
        std::fprintf(stderr, "file: cannot list folder %s: %s\n", path.c_str(), std::strerror(errno));
        return nullptr;
    }
    auto listing = std::make_shared<TDirListing>();
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        // A save's temporary file is no entry of the folder as far as the game is concerned.
        if (name != "." && name != ".." && !is_save_temporary(name)) listing->names.push_back(name);
    }
    closedir(dir);
    std::sort(listing->names.begin(), listing->names.end());
    return listing;
}

std::string file_dir_next(const TDirListingRef& dir) {
    if (!dir || dir->next >= dir->names.size()) return "";
    return dir->names[dir->next++];
}

void file_dir_close(const TDirListingRef& dir) {
    if (!dir) return;
    dir->names.clear();
    dir->next = 0;
}

bool file_read_bytes(const std::string& path, std::vector<uint8_t>& bytes, size_t max_bytes) {
    auto s = file_open_read(path, max_bytes);
    if (!s) return false;
    if (s->data == s->owned.data()) bytes = std::move(s->owned);   // read from disk: no copy
    else bytes.assign(s->data, s->data + s->size);
    return true;
}

bool file_exists(const std::string& path) {
    if (is_embedded_path(path)) {
        const unsigned char* data;
        size_t size;
        return sys_embedded_file(path.substr(embedded_prefix.size()), data, size);
    }
    int fd = open_regular_for_reading(path);
    if (fd < 0 && errno == ENOENT) {
        std::string other = case_insensitive_match(path);
        if (!other.empty()) fd = open_regular_for_reading(other);
    }
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

int file_remove_stale_saves(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    const time_t now = time(nullptr);
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (!is_save_temporary(name)) continue;
        const std::string path = folder + "/" + name;
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || now - st.st_mtime < stale_save_seconds) continue;
        if (::unlink(path.c_str()) == 0) ++removed;
    }
    closedir(dir);
    return removed;
}

bool file_present(const std::string& path) {
    if (is_embedded_path(path)) return file_exists(path);
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 || !case_insensitive_match(path).empty();
}
