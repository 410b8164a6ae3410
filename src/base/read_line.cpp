// The one reader of every line-based text file: comments and blank lines are skipped.
#include "base/read_line.h"

#include <cstring>

static bool in_is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A CR before the LF becomes the LF, so CRLF files give the same buffers as LF files, even
// when the CR fills the buffer and the LF waits in the file.
static void in_strip_carriage_return(FILE *fp, char *buffer)
{
    size_t n = std::strlen(buffer);
    if (n >= 2 && buffer[n - 2] == '\r' && buffer[n - 1] == '\n') {
        buffer[n - 2] = '\n';
        buffer[n - 1] = '\0';
    } else if (n >= 1 && buffer[n - 1] == '\r') {
        int next = std::fgetc(fp);
        if (next == '\n')
            buffer[n - 1] = '\n';
        else if (next != EOF)
            std::ungetc(next, fp);
    }
}

/*
==================
in_read_line

The next meaningful line into buffer (IN_LINE_SIZE characters): 0 when one was read, 1 at the end
of the file. A line longer than the buffer comes back in pieces, each a line of its own.
==================
*/
uint8_t in_read_line(FILE *fp, char *buffer)
{
    for (;;) {
        if (!std::fgets(buffer, IN_LINE_SIZE, fp)) {
            buffer[0] = '\0';
            return 1;
        }
        in_strip_carriage_return(fp, buffer);
        const char *word = buffer;
        while (*word && in_is_blank(*word))
            ++word;
        if (*word == '\0' || *word == '#')
            continue;
        return 0;
    }
}
