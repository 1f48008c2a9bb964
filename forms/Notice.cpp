#include "forms/Notice.h"

#include <QString>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace affine {

void Notice(const QString& Line)
{
    std::fputs((u"affinep: "_s + Line + u'\n').toUtf8().constData(), stderr);
    std::fflush(stderr);
}

} // namespace affine
