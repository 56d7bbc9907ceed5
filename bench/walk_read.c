/* The floor for a folder run: walk a tree, and open, read whole and close
 * every .mid/.kar file (any case), doing nothing else with the bytes but a
 * sum, so the reads cannot be skipped.
 *
 *   versaro-bench-walkread DIR
 */
#define _DEFAULT_SOURCE

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

static unsigned char* g_buffer;
static size_t g_capacity;
static unsigned long g_files;
static unsigned long long g_bytes;
static unsigned long long g_sum;

static int IsMidiName(const char* name)
{
    size_t len = strlen(name);
    if (len < 4)
        return 0;
    return strcasecmp(name + len - 4, ".mid") == 0 || strcasecmp(name + len - 4, ".kar") == 0;
}

static void ReadWhole(const char* path)
{
    int fd = open(path, O_RDONLY);
    struct stat st;
    size_t size;
    size_t got = 0;
    ssize_t n;
    size_t i;

    if (fd < 0)
        return;
    if (fstat(fd, &st) != 0) {
        close(fd);
        return;
    }
    size = (size_t)st.st_size;
    if (size + 1 > g_capacity) {
        unsigned char* grown = realloc(g_buffer, size + 1);
        if (!grown) {
            close(fd);
            return;
        }
        g_buffer = grown;
        g_capacity = size + 1;
    }
    /* Ask for one byte more than the size so the end is seen in the same loop. */
    while ((n = read(fd, g_buffer + got, g_capacity - got)) > 0)
        got += (size_t)n;
    close(fd);
    for (i = 0; i < got; ++i)
        g_sum += g_buffer[i];
    g_files++;
    g_bytes += got;
}

static void Walk(const char* dir)
{
    DIR* d = opendir(dir);
    struct dirent* e;
    char path[4096];

    if (!d)
        return;
    while ((e = readdir(d)) != NULL) {
        int isDir;
        int isFile;
        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0)
            continue;
        if (snprintf(path, sizeof path, "%s/%s", dir, e->d_name) >= (int)sizeof path)
            continue;
        isDir = e->d_type == DT_DIR;
        isFile = e->d_type == DT_REG;
        if (e->d_type == DT_UNKNOWN) {
            /* Some file systems do not fill d_type; symlinks are not followed either way. */
            struct stat st;
            if (lstat(path, &st) != 0)
                continue;
            isDir = S_ISDIR(st.st_mode);
            isFile = S_ISREG(st.st_mode);
        }
        if (isDir)
            Walk(path);
        else if (isFile && IsMidiName(e->d_name))
            ReadWhole(path);
    }
    closedir(d);
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: versaro-bench-walkread DIR\n");
        return 2;
    }
    Walk(argv[1]);
    printf("%lu files, %llu bytes, sum %llu\n", g_files, g_bytes, g_sum);
    free(g_buffer);
    return 0;
}
