// Splits a text file into blank-separated words and classifies each by a keyword table.
#include "systems/systems.h"
#include "base/log.h"


static bool lx_separator(int c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The first entry that begins with the whole word; -1 when none does.
static int64_t lx_find_keyword(const LXT_keyword *table, const char *word, uint32_t length)
{
    for (; table && table->text; ++table) {
        uint32_t i = 0;
        while (i < length && table->text[i] != '\0' && table->text[i] == word[i])
            ++i;
        if (i == length)
            return table->code;
    }
    return -1;
}

static uint32_t lx_number_code(const char *word, uint32_t length)
{
    if (length > 2 && word[0] == '0' && word[1] == 'x')
        return LX_HEX;
    uint32_t code = LX_INTEGER;
    int points = 0;
    for (uint32_t i = 0; i < length; ++i) {
        char c = word[i];
        if (c == '.') {
            if (++points > 1)
                return LX_OTHER;
            code = LX_REAL;
        } else if (c == '+' || c == '-') {
            if (i != 0)
                return LX_OTHER;
        } else if (c < '0' || c > '9') {
            return LX_OTHER;
        }
    }
    return code;
}

/*
==================
lx_get_token

Words are cut at 999 characters: the rest of a word is skipped with one error (the cut word counts
as another word, so it can never pass as a number or keyword), the rest of a comment silently.
==================
*/
int lx_get_token(FILE *fp, const LXT_keyword *table, LXT_token *token)
{
    token->code = LX_NOTHING;
    token->length = 0;
    token->start = -1;
    token->word[0] = '\0';
    int c;
    do
        c = std::fgetc(fp);
    while (c != EOF && lx_separator(c));
    if (c == EOF)
        return 1;
    token->start = std::ftell(fp) - 1;
    uint32_t length = 0;
    if (c == '#') {
        while (c != EOF && c != '\n') {
            if (length < LX_WORD_SIZE - 1)
                token->word[length++] = static_cast<char>(c);
            c = std::fgetc(fp);
        }
        if (length > 0 && token->word[length - 1] == '\r')
            --length;
        token->word[length] = '\0';
        token->length = length;
        token->code = LX_COMMENT;
        return c == EOF ? 1 : 0;
    }
    bool cut = false;
    while (c != EOF && !lx_separator(c)) {
        if (length < LX_WORD_SIZE - 1)
            token->word[length++] = static_cast<char>(c);
        else
            cut = true;
        c = std::fgetc(fp);
    }
    token->word[length] = '\0';
    token->length = length;
    if (cut) {
        LOG_ERROR("Word too long");
        token->code = LX_OTHER;
    } else {
        int64_t keyword = lx_find_keyword(table, token->word, length);
        token->code = keyword >= 0 ? static_cast<uint32_t>(keyword) : lx_number_code(token->word, length);
    }
    return c == EOF ? 1 : 0;
}
