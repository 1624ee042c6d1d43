// A static constructor, as any file of the program may gain one: the runtime's start-up
// code runs it before WinMain, and it ends the process with a code of its own.
#include <windows.h>

namespace {

struct EndsTheProcess {
    EndsTheProcess() { ExitProcess(42); }
};
EndsTheProcess endsTheProcess;

}  // namespace
