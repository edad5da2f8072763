/* inih's options as Debian's libinih 55 is built with, the reader the native game links with,
   whatever release's source the browser build compiles: every setting its ini.h leaves open is
   pinned here, so that a later source reads a settings file exactly as the native game does.
   Only the line number differs: Debian's library passes it to the handler as a fifth argument,
   which the native calling convention lets the game's four-argument handler ignore; in the
   browser a call through a pointer of another type traps, so here it is not passed. */
#ifndef KIRITOU_INIH_OPTIONS_H
#define KIRITOU_INIH_OPTIONS_H
#define INI_HANDLER_LINENO 0
#define INI_ALLOW_MULTILINE 1
#define INI_ALLOW_BOM 1
#define INI_START_COMMENT_PREFIXES ";#"
#define INI_ALLOW_INLINE_COMMENTS 1
#define INI_INLINE_COMMENT_PREFIXES ";"
#define INI_USE_STACK 1
#define INI_MAX_LINE 200
#define INI_ALLOW_REALLOC 0
#define INI_INITIAL_ALLOC 200
#define INI_STOP_ON_FIRST_ERROR 0
#define INI_CALL_HANDLER_ON_NEW_SECTION 0
#define INI_ALLOW_NO_VALUE 0
#define INI_CUSTOM_ALLOCATOR 0
#endif
