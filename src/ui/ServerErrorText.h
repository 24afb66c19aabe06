#pragma once
// What a server's refusal code means to the user, from the localisation tables: the codes every
// service shares (the nickname rules, limits and waits, buddies, rooms, sign-in), and for any
// other code a general text that names it. Code 1 means different things per answer (an unknown
// account, a nickname taken): its callers say which.
//
//     box->SetConfirmBox(ui::Txt("Error", "Error"), ui::ServerErrorText(pkt.sErrorCode));
#include <string>

namespace ui {

std::string ServerErrorText(int code);

}  // namespace ui
