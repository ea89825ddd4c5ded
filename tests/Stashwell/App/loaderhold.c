/* A shared library that never finishes loading: the resolver of its one indirect function, which
 * the loader runs while it relocates the library (holding its locks, the one that creating a
 * thread takes among them), reports on standard error and then waits for ever. It reaches nothing
 * through the library's own unrelocated tables: system calls only, made by hand. */

#include <sys/syscall.h>

static long call3(long number, long a, long b, long c)
{
    long result;
    __asm__ volatile("syscall" : "=a"(result) : "a"(number), "D"(a), "S"(b), "d"(c) : "rcx", "r11", "memory");
    return result;
}

static const char message[] = "loader held\n";

typedef void (*Function)(void);

static Function resolve(void)
{
    call3(SYS_write, 2, (long)message, sizeof message - 1);
    for (;;)
        call3(SYS_pause, 0, 0, 0);
    return 0;
}

void held(void) __attribute__((ifunc("resolve")));
/* A reference the loader must resolve while loading, which runs the resolver. */
void (*heldPointer)(void) = held;
