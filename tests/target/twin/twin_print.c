/*
 * Prints a program's objects field by field as "object.field=value" lines on standard output.
 * Numbers print in decimal, and texts print quoted, with control, non-ASCII, quote and backslash
 * bytes written as \xNN. Addresses print as a symbol name and offset, followed by up to 16 bytes
 * read from that address. The program's table, installed through pw_twin_set_symbols, is searched
 * before the library fonts.
 */
#include "twin_print.h"

#include <stdio.h>

#include "target_lib.h"

/* Bytes printed after an array's name, and for an address no symbol names. */
#define PW_TWIN_BYTES 16

/* Table ended by an entry with a null name; it stays null until pw_twin_set_symbols runs, and
   pw_twin_named then treats it as empty. */
static const PwTwinSymbol* pw_twin_symbols;

/* The display libraries' own fonts, which objects without a converted font point to. */
static const PwTwinSymbol pw_twin_library_fonts[] = {{"Glcd_defaultFont", Glcd_defaultFont, PW_TWIN_BYTES},
                                                     {"T6963C_defaultFont", T6963C_defaultFont, PW_TWIN_BYTES},
                                                     {"SPI_T6963C_defaultFont", SPI_T6963C_defaultFont, PW_TWIN_BYTES},
                                                     {"S1D13700_defaultFont", S1D13700_defaultFont, PW_TWIN_BYTES},
                                                     {0, 0, 0}};

void pw_twin_set_symbols(const PwTwinSymbol* symbols)
{
    pw_twin_symbols = symbols;
}

void pw_twin_number(const char* object, const char* field, long value)
{
    printf("%s.%s=%ld\n", object, field, value);
}

void pw_twin_text(const char* object, const char* field, const char* text)
{
    const unsigned char* c;
    printf("%s.%s=", object, field);
    if (!text) {
        printf("0\n");
        return;
    }
    putchar('"');
    for (c = (const unsigned char*)text; *c; ++c) {
        if (*c < 32 || *c >= 127 || *c == '"' || *c == '\\')
            printf("\\x%02x", *c);
        else
            putchar(*c);
    }
    printf("\"\n");
}

static void pw_twin_bytes(const void* address, unsigned long count)
{
    const unsigned char* p = (const unsigned char*)address;
    unsigned long i;
    for (i = 0; i < count; ++i)
        printf(" %02x", p[i]);
}

static int pw_twin_named(const PwTwinSymbol* s, const void* address)
{
    for (; s && s->name; ++s) {
        const char* start = (const char*)s->address;
        const char* target = (const char*)address;
        /* The start address always matches, even with size 0; any other address must lie inside
           the array. For example, start + 3 in a 16-byte array prints "name+3" and 13 bytes. */
        if (target == start || (target > start && (unsigned long)(target - start) < s->size)) {
            unsigned long offset = (unsigned long)(target - start);
            /* Stays zero for the size-0 start match, so no bytes are read. */
            unsigned long rest = s->size > offset ? s->size - offset : 0;
            printf("%s+%lu", s->name, offset);
            pw_twin_bytes(address, rest < PW_TWIN_BYTES ? rest : PW_TWIN_BYTES);
            putchar('\n');
            return 1;
        }
    }
    return 0;
}

void pw_twin_address(const char* object, const char* field, const void* address)
{
    printf("%s.%s=", object, field);
    if (!address)
        printf("0\n");
    else if (!pw_twin_named(pw_twin_symbols, address) && !pw_twin_named(pw_twin_library_fonts, address))
        /* An address in external memory, or a drift that put a number where an address goes:
           nothing to read there. */
        printf("?unnamed\n");
}
