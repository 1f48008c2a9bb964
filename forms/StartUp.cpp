#include "forms/StartUp.h"

#include "forms/AppSetup.h"
#include "forms/ErrorHandler.h"
#include "forms/FormAffine.h"
#include "forms/FormInquire.h"

#include <QApplication>

namespace affine {

TFormAffine* StartUp(QApplication& app)
{
    SetUpApplication(app);
    FormAffine = new TFormAffine;
    Guarded([] { FormAffine->FormCreate(); });
    FormInquire = new TFormInquire(FormAffine);
    FormAffine->Inquire = FormInquire;
    return FormAffine;
}

} // namespace affine
