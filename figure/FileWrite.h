// Writing a file whole or not at all: the bytes go to a temporary file
// beside the target, which replaces the target only once every byte is
// written, so that whatever was at the path stays as it was on a failure.
#pragma once

#include <QByteArray>
#include <QString>

namespace affine {

// Writes Bytes to the file at Path. Throws EWriteError with the system's
// reason (no folder, no permission or a read-only file system, a full disk or
// quota, else Qt's own words) when the file cannot be written whole.
void WriteWhole(const QByteArray& Bytes, const QString& Path);

} // namespace affine
