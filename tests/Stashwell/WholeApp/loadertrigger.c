/* Preloaded into the real program by a test: a thread that waits until the test writes a byte to
 * the pipe named by STASHWELL_TEST_LOADER_FIFO, then loads the library named by
 * STASHWELL_TEST_LOADER_HOLD (one whose loading never ends), holding the dynamic loader from then
 * on, as a plugin being loaded does. Without both variables it does nothing. */

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static char *fifo;
static char *library;

static void *waitThenLoad(void *unused)
{
    (void)unused;
    const int fd = open(fifo, O_RDONLY | O_CLOEXEC);
    char byte;
    if (fd >= 0 && read(fd, &byte, 1) == 1)
        dlopen(library, RTLD_NOW);
    return 0;
}

__attribute__((constructor)) static void startWaiting(void)
{
    const char *f = getenv("STASHWELL_TEST_LOADER_FIFO");
    const char *l = getenv("STASHWELL_TEST_LOADER_HOLD");
    if (!f || !l)
        return;
    fifo = strdup(f);
    library = strdup(l);
    pthread_t thread;
    if (pthread_create(&thread, 0, waitThenLoad, 0) == 0)
        pthread_detach(thread);
}
