/*
 * Turns a message id into its name through a switch generated from the DORVANI_S2C_IDS table.
 */
#include "protocol/S2C.h"

std::string S2CName(int id) {
    switch (id) {
#define DORVANI_ID_CASE(name, value) \
    case value:                      \
        return #name;
        DORVANI_S2C_IDS(DORVANI_ID_CASE)
#undef DORVANI_ID_CASE
    }
    return std::to_string(id);
}
