// The process entry: keep the arguments, work from the program's own folder (every data path is
// relative to it), start the platform and hand over to the game, which never returns.
#include <filesystem>
#include <system_error>

#include "platform/sys.h"

int main(int argc, char** argv) {
    sys_set_args(argc, argv);
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) std::filesystem::current_path(exe.parent_path(), ec);
    platform_init();
    main_program();
    return 0;
}
