// The crash guard: processor faults inside a guarded call leave it through siglongjmp, so the crash
// dump runs on the normal stack, never inside the signal handler.
#include "host/host.h"

#include <csetjmp>
#include <csignal>
#include <cstdlib>
#include <initializer_list>
#include <unistd.h>

static sigjmp_buf host_guard_jump;
static volatile sig_atomic_t host_guard_active = 0;
static bool host_handlers_installed = false;
static char host_alt_stack[65536];

static void host_fault_handler(int sig)
{
    if (host_guard_active) {
        host_guard_active = 0;
        siglongjmp(host_guard_jump, sig);
    }
    // A fault with no guard standing (the crash dump itself, or shutdown): end at once.
    static const char text[] = "\nfatal fault outside the crash guard\n";
    ssize_t ignored = write(2, text, sizeof text - 1);
    (void)ignored;
    _exit(2);
}

void host_install_fault_handlers()
{
    if (host_handlers_installed)
        return;
    host_handlers_installed = true;
    stack_t ss{};
    ss.ss_sp = host_alt_stack;
    ss.ss_size = sizeof host_alt_stack;
    ss.ss_flags = 0;
    sigaltstack(&ss, nullptr);

    struct sigaction sa{};
    sa.sa_handler = host_fault_handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_ONSTACK | SA_NODEFER;
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        sigaction(sig, &sa, nullptr);
}

int host_guarded_call(void (*fn)(void *), void *arg)
{
    host_install_fault_handlers();
    if (sigsetjmp(host_guard_jump, 1) != 0)
        return 1;
    host_guard_active = 1;
    fn(arg);
    host_guard_active = 0;
    return 0;
}
