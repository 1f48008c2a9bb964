// What a file on disk was when the program last read or wrote it: whether
// it was there, its size, its time of last change and, where the system
// has them, its device and inode. A file written again by another program,
// or replaced by a new one under the same name, has another stamp.
#pragma once

#include <QString>

#include <cstdint>
#include <string>

namespace affine {

struct TFileStamp {
    bool Exists = false;
    std::int64_t Size = 0;
    std::int64_t ModifiedNs = 0; // since the epoch
    std::uint64_t Device = 0, Inode = 0;

    static TFileStamp Of(const QString& Path);
    bool operator==(const TFileStamp&) const = default;

    // As one line of ASCII digits, and read back; a text that is no stamp
    // reads as a file that is not there.
    std::string Text() const;
    static TFileStamp FromText(const std::string& Text);
};

} // namespace affine
