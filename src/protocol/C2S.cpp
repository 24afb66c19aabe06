/*
 * Names a request id through a switch generated from the id table; duplicate values cannot
 * compile.
 */
#include "protocol/C2S.h"

std::string C2SName(int id) {
    switch (id) {
#define DORVANI_ID_CASE(name, value) \
    case value:                      \
        return #name;
        DORVANI_C2S_IDS(DORVANI_ID_CASE)
#undef DORVANI_ID_CASE
    }
    return std::to_string(id);
}
