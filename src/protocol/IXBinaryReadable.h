#pragma once
// Something that fills its fields, in wire order, from an XBinaryReader. A failed read is recorded
// on the reader (XBinaryReader::Ok), never thrown.
class XBinaryReader;

class IXBinaryReadable {
public:
    virtual ~IXBinaryReadable() = default;
    virtual void Read(XBinaryReader& br) = 0;

protected:
    IXBinaryReadable() = default;
    IXBinaryReadable(const IXBinaryReadable&) = default;
    IXBinaryReadable(IXBinaryReadable&&) = default;
    IXBinaryReadable& operator=(const IXBinaryReadable&) = default;
    IXBinaryReadable& operator=(IXBinaryReadable&&) = default;
};
