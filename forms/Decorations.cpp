#include "forms/Decorations.h"

#include "forms/Accessibility.h"
#include "forms/FormAffine.h"
#include "forms/FormInquire.h"
#include "forms/PictureCommands.h"

namespace affine {

void DecorateWindow(TFormAffine& f)
{
    AddPictureCommands(f);
    DescribeWindow(f);
    f.WorkShown = [&f] { FollowWork(f); };
}

void DecorateDialog(TFormInquire& d)
{
    d.ContentsMade = [&d] { DescribeDialog(d); };
    d.ModeShown = [&d] { DescribeDialogMode(d); };
}

} // namespace affine
