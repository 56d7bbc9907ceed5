/* The floor for a folder run that writes its texts: walk a tree, read every
 * .mid/.kar file (any case) whole, and for each song with words write one
 * text beside it (or three with --files=3: .txt, .lrc and .ass), each made
 * as versaro-cli makes its texts under --overwrite=all. One thread per
 * usable processor, each taking whole folders.
 *
 *   versaro-bench-walkwrite [--files=1|3] DIR
 *
 * A song "has words" when its bytes hold a text or lyric meta event's first
 * two bytes (FF 01 or FF 05): on the generated trees exactly the songs that
 * versaro-cli writes a text for. Each file holds one line, the song's length
 * in bytes: a text of a few hundred bytes costs the system what one of a few
 * bytes does (one page), and making the words is the program's own work,
 * which the floor leaves out.
 */
#define _GNU_SOURCE

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

static const char* const kExtensions[] = {".txt", ".lrc", ".ass"};
enum { kMaxFiles = 3, kMaxThreads = 256 };

/* The folders not taken yet, and how many are being walked: the walk is
 * over when both are none. */
struct FolderQueue {
    pthread_mutex_t lock;
    pthread_cond_t changed;
    char** paths;
    size_t count;
    size_t capacity;
    int busy;
};

/* One thread's own: its buffer and what it has done. */
struct Walker {
    struct FolderQueue* queue;
    int files;
    unsigned char* buffer;
    size_t capacity;
    unsigned long songs;
    unsigned long texts;
    unsigned long failed;
    unsigned long nextTemp;
    unsigned long long bytes;
    int index;
    int linkByDescriptor;
};

static int IsMidiName(const char* name)
{
    size_t len = strlen(name);
    if (len < 4)
        return 0;
    return strcasecmp(name + len - 4, ".mid") == 0 || strcasecmp(name + len - 4, ".kar") == 0;
}

static int HasWords(const unsigned char* bytes, size_t n)
{
    const unsigned char* p = bytes;
    const unsigned char* end = bytes + n;
    while ((p = memchr(p, 0xFF, (size_t)(end - p))) != NULL && p + 1 < end) {
        if (p[1] == 0x01 || p[1] == 0x05)
            return 1;
        p++;
    }
    return 0;
}

static void Push(struct FolderQueue* queue, char* path)
{
    pthread_mutex_lock(&queue->lock);
    if (queue->count == queue->capacity) {
        size_t capacity = queue->capacity ? queue->capacity * 2 : 64;
        char** grown = realloc(queue->paths, capacity * sizeof *grown);
        if (!grown) {
            pthread_mutex_unlock(&queue->lock);
            free(path);
            return;
        }
        queue->paths = grown;
        queue->capacity = capacity;
    }
    queue->paths[queue->count++] = path;
    pthread_cond_signal(&queue->changed);
    pthread_mutex_unlock(&queue->lock);
}

/* The next folder to walk, or NULL once every folder is walked. */
static char* Take(struct FolderQueue* queue, int doneOne)
{
    char* path = NULL;
    pthread_mutex_lock(&queue->lock);
    if (doneOne && --queue->busy == 0 && queue->count == 0)
        pthread_cond_broadcast(&queue->changed);
    while (queue->count == 0 && queue->busy > 0)
        pthread_cond_wait(&queue->changed, &queue->lock);
    if (queue->count > 0) {
        path = queue->paths[--queue->count];
        queue->busy++;
    }
    pthread_mutex_unlock(&queue->lock);
    return path;
}

/* Reads the song whole into the walker's buffer; its length, or -1. */
static long ReadWhole(struct Walker* walker, int dir, const char* name)
{
    int fd = openat(dir, name, O_RDONLY | O_CLOEXEC);
    struct stat st;
    size_t got = 0;
    ssize_t n;

    if (fd < 0)
        return -1;
    if (fstat(fd, &st) != 0) {
        close(fd);
        return -1;
    }
    if ((size_t)st.st_size + 1 > walker->capacity) {
        unsigned char* grown = realloc(walker->buffer, (size_t)st.st_size + 1);
        if (!grown) {
            close(fd);
            return -1;
        }
        walker->buffer = grown;
        walker->capacity = (size_t)st.st_size + 1;
    }
    /* One byte more than the size is asked for, so the end is seen in the same loop. */
    while ((n = read(fd, walker->buffer + got, walker->capacity - got)) > 0)
        got += (size_t)n;
    close(fd);
    return (long)got;
}

/* Gives the unnamed file `fd` the name `to`: by its descriptor where the
 * kernel allows it (privileged processes), else through /proc, as versaro-cli does. */
static int LinkUnnamed(struct Walker* walker, int fd, int dir, const char* to)
{
    char path[64];
    if (walker->linkByDescriptor) {
        if (linkat(fd, "", dir, to, AT_EMPTY_PATH) == 0)
            return 0;
        if (errno != ENOENT && errno != EPERM)
            return -1;
        walker->linkByDescriptor = 0;
    }
    snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    return linkat(AT_FDCWD, path, dir, to, AT_SYMLINK_FOLLOW);
}

/* Writes `text` under `name`: the name looked at first, an unnamed file made
 * in the folder and written, then linked in under the name, or, when a file
 * bears it, under a temporary name and renamed over it. */
static int WriteText(struct Walker* walker, int dir, const char* name, const char* text, size_t n)
{
    struct stat st;
    int there = fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
    int fd = openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    int result;

    if (fd < 0)
        return -1;
    if (write(fd, text, n) != (ssize_t)n) {
        close(fd);
        return -1;
    }
    if (!there) {
        result = LinkUnnamed(walker, fd, dir, name);
        close(fd);
        return result;
    }
    {
        char temp[64];
        snprintf(temp, sizeof temp, ".floor-%lu-%d-%lu", (unsigned long)getpid(), walker->index, walker->nextTemp++);
        result = LinkUnnamed(walker, fd, dir, temp);
        close(fd);
        if (result == 0 && renameat(dir, temp, dir, name) != 0) {
            unlinkat(dir, temp, 0);
            result = -1;
        }
    }
    return result;
}

static void WriteTexts(struct Walker* walker, int dir, const char* song, long length)
{
    const char* dot = strrchr(song, '.');
    size_t stem = (size_t)(dot - song);
    char name[512];
    char text[32];
    int i;

    if (stem + 5 > sizeof name)
        return;
    memcpy(name, song, stem);
    for (i = 0; i < walker->files; ++i) {
        /* The text file in CR LF, as versaro-cli's; the timed forms in LF. */
        int n = snprintf(text, sizeof text, i == 0 ? "%ld\r\n" : "%ld\n", length);
        memcpy(name + stem, kExtensions[i], 5);
        if (WriteText(walker, dir, name, text, (size_t)n) == 0)
            walker->texts++;
        else
            walker->failed++;
    }
}

static void WalkFolder(struct Walker* walker, char* path)
{
    int dir = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* d;
    struct dirent* e;

    if (dir < 0)
        return;
    d = fdopendir(dir);
    if (!d) {
        close(dir);
        return;
    }
    while ((e = readdir(d)) != NULL) {
        int isDir;
        int isFile;
        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0)
            continue;
        isDir = e->d_type == DT_DIR;
        isFile = e->d_type == DT_REG;
        if (e->d_type == DT_UNKNOWN) {
            /* Some file systems do not fill d_type; symlinks are not followed either way. */
            struct stat st;
            if (fstatat(dir, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            isDir = S_ISDIR(st.st_mode);
            isFile = S_ISREG(st.st_mode);
        }
        if (isDir) {
            size_t len = strlen(path) + 1 + strlen(e->d_name) + 1;
            char* sub = malloc(len);
            if (sub) {
                snprintf(sub, len, "%s/%s", path, e->d_name);
                Push(walker->queue, sub);
            }
        } else if (isFile && IsMidiName(e->d_name)) {
            long length = ReadWhole(walker, dir, e->d_name);
            if (length < 0)
                continue;
            walker->songs++;
            walker->bytes += (unsigned long long)length;
            if (HasWords(walker->buffer, (size_t)length))
                WriteTexts(walker, dir, e->d_name, length);
        }
    }
    closedir(d);
}

static void* RunWalker(void* arg)
{
    struct Walker* walker = arg;
    char* path = Take(walker->queue, 0);
    while (path) {
        WalkFolder(walker, path);
        free(path);
        path = Take(walker->queue, 1);
    }
    return NULL;
}

static int UsableProcessors(void)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set) < kMaxThreads ? CPU_COUNT(&set) : kMaxThreads;
    return 1;
}

static int Usage(void)
{
    fprintf(stderr, "usage: versaro-bench-walkwrite [--files=1|3] DIR\n");
    return 2;
}

int main(int argc, char** argv)
{
    static struct Walker walkers[kMaxThreads];
    pthread_t threads[kMaxThreads];
    struct FolderQueue queue = {PTHREAD_MUTEX_INITIALIZER, PTHREAD_COND_INITIALIZER, NULL, 0, 0, 0};
    int files = 1;
    int nThreads = UsableProcessors();
    int started;
    unsigned long songs = 0, texts = 0, failed = 0;
    unsigned long long bytes = 0;
    char* root;
    int i;

    if (argc == 3 && strncmp(argv[1], "--files=", 8) == 0) {
        files = atoi(argv[1] + 8);
        if (files != 1 && files != kMaxFiles)
            return Usage();
    } else if (argc != 2) {
        return Usage();
    }
    root = strdup(argv[argc - 1]);
    if (!root)
        return 1;
    Push(&queue, root);
    for (i = 0; i < nThreads; ++i) {
        walkers[i].queue = &queue;
        walkers[i].files = files;
        walkers[i].index = i;
        walkers[i].linkByDescriptor = 1;
    }
    /* The main thread is the first walker. */
    for (started = 1; started < nThreads; ++started)
        if (pthread_create(&threads[started], NULL, RunWalker, &walkers[started]) != 0)
            break;
    RunWalker(&walkers[0]);
    for (i = 0; i < started; ++i) {
        if (i > 0)
            pthread_join(threads[i], NULL);
        songs += walkers[i].songs;
        texts += walkers[i].texts;
        failed += walkers[i].failed;
        bytes += walkers[i].bytes;
        free(walkers[i].buffer);
    }
    free(queue.paths);
    printf("%lu songs, %llu bytes, %lu files written on %d threads\n", songs, bytes, texts, started);
    if (failed > 0) {
        fprintf(stderr, "versaro-bench-walkwrite: %lu files not written\n", failed);
        return 1;
    }
    return 0;
}
