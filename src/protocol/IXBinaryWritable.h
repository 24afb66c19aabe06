#pragma once
// Something that appends its fields, in wire order, to an XBinaryWriter.
class XBinaryWriter;

class IXBinaryWritable {
public:
    virtual ~IXBinaryWritable() = default;
    virtual void Write(XBinaryWriter& bw) const = 0;

protected:
    IXBinaryWritable() = default;
    IXBinaryWritable(const IXBinaryWritable&) = default;
    IXBinaryWritable(IXBinaryWritable&&) = default;
    IXBinaryWritable& operator=(const IXBinaryWritable&) = default;
    IXBinaryWritable& operator=(IXBinaryWritable&&) = default;
};
