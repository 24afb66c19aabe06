#pragma once
// Base of every record and message: the type lists its fields once, in wire order,
//
//     template <class IO> void Fields(IO& io) { io(iUid, szNickname); if (sErrorCode == 0) io(x); }
//
// and Write and Read both follow from that list (IO is XBinaryWriter or XBinaryReader). A field
// that depends on an earlier one (present only when the code is 0) is plain code in the list:
// the reader has already filled the earlier field when it reaches the test.
#include <cstdint>
#include <span>

#include "protocol/IXBinaryReadable.h"
#include "protocol/IXBinaryWritable.h"
#include "protocol/XBinaryReader.h"
#include "protocol/XBinaryWriter.h"

template <class Derived>
class XBinaryRecord : public IXBinaryWritable, public IXBinaryReadable {
public:
    void Write(XBinaryWriter& bw) const override { bw.WriteField(static_cast<const Derived&>(*this)); }
    void Read(XBinaryReader& br) override { static_cast<Derived&>(*this).Fields(br); }

    // Records compare by their fields (each declares a defaulted ==); the interfaces hold none.
    bool operator==(const XBinaryRecord&) const { return true; }
};

// Reads a whole body into `out`: true only when every field was there and no byte is left over.
template <class T>
bool ReadExact(std::span<const std::uint8_t> body, T& out) {
    XBinaryReader br(body);
    br.ReadField(out);
    return br.Ok() && br.AtEnd();
}
