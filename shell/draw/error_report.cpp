/*
 * Words the set-up error and shows it in a modal box; each report builds its own box, destroyed
 * once exec returns.
 */
#include "shell/draw/error_report.h"

#include <QMessageBox>

namespace kubrano {

QString SetupErrorText(const QString& what) { return what + QStringLiteral(" cannot be initialized."); }

std::unique_ptr<QMessageBox> MakeErrorBox(const QString& caption, const QString& text) {
    return std::make_unique<QMessageBox>(QMessageBox::Critical, caption, text, QMessageBox::Ok);
}

void ShowErrorReport(const QString& caption, const QString& text) { MakeErrorBox(caption, text)->exec(); }

}  // namespace kubrano
