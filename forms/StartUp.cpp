#include "forms/StartUp.h"

#include "forms/AppSetup.h"
#include "forms/ErrorHandler.h"
#include "forms/Fonts.h"
#include "forms/Fonts.h"
#include "forms/FormAffine.h"
#include "forms/FormInquire.h"

#include <QApplication>

namespace affine {

TFormAffine* StartUp(QApplication& app)
{
    SetUpApplication(app);
    const QFont appFont = QApplication::font();
    QApplication::setFont(DesignFont(FacePGothic, 15));
    FormAffine = new TFormAffine;
    QApplication::setFont(appFont);
    Guarded([] { FormAffine->FormCreate(); });
    FormInquire = new TFormInquire(FormAffine);
    FormAffine->Inquire = FormInquire;
    return FormAffine;
}

} // namespace affine
