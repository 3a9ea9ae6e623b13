#pragma once
// The application's standard error report: a modal box with the application
// title as caption, an error icon, one OK button and the error's text.

#include <functional>
#include <memory>

#include <QString>

class QMessageBox;

namespace kubrano {

// Shows (or, in tests, records) one error: caption and text as shown.
using ErrorReport = std::function<void(const QString& caption, const QString& text)>;

// The report as the player sees it: the error's text with a full stop added.
QString SetupErrorText(const QString& what);

// The box of the report, built but not shown.
std::unique_ptr<QMessageBox> MakeErrorBox(const QString& caption, const QString& text);

// Shows the box modally and returns when it is closed.
void ShowErrorReport(const QString& caption, const QString& text);

}  // namespace kubrano
