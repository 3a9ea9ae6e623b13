#pragma once
// The splash window FSplash: one picture, no behaviour of its own.

#include <QLabel>
#include <QWidget>

namespace kubrano {

class TFSplash : public QWidget {
public:
    explicit TFSplash(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel ISplash;
    bool placed_ = false;  // centred on the first showing only
};

}  // namespace kubrano
