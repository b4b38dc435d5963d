/* Host stand-in of the target compilers' built_in.h: the bytes of a wider variable, usable on
   both sides of an assignment (the targets, like the host, are little-endian). */
#ifndef PW_BUILT_IN_H
#define PW_BUILT_IN_H

#define Lo(param) ((unsigned char*)&(param))[0]
#define Hi(param) ((unsigned char*)&(param))[1]
#define Higher(param) ((unsigned char*)&(param))[2]
#define Highest(param) ((unsigned char*)&(param))[3]

#endif
