#pragma once

#include "Button.h"
#include "Label.h"
#include "Layout.h"

#include <QDialog>
#include <QPointer>

namespace lumagrid {

/// A modal window over that of `owner`, open exactly while the state says so. Its content is built each time it opens.
/// Escape and the close button only call `onDismiss`; without one they do nothing. Content of a fixed width makes a
/// window that cannot be resized.
class Sheet : public QObject {
public:
    Sheet(QWidget* owner, QString title, std::function<QWidget*()> build, std::function<void()> onDismiss = {});
    void setPresented(bool presented);

private:
    QWidget* m_owner;
    QString m_title;
    std::function<QWidget*()> m_build;
    std::function<void()> m_onDismiss;
    bool m_presented = false;
    QPointer<QDialog> m_dialog;
};

/// A sheet that says or asks one thing.
class Alert : public Sheet {
public:
    /// Escape means `cancel`; Return means `preferred`, or `cancel` when no answer is that.
    enum Role { ordinary, preferred, cancel, destructive };
    struct Answer {
        QString title;
        std::function<void()> action;
        Role role = ordinary;
    };

    /// `accessory` builds what stands between the message and the answers, such as a field.
    Alert(QWidget* owner, const QString& title, const std::vector<Answer>& answers,
          const std::function<QWidget*()>& accessory = {});
    /// For a question that names what it is about.
    void setTitle(const QString& title);
    void setMessage(const QString& message);

private:
    QWidget* build(const std::vector<Answer>& answers, QWidget* accessory);

    QString m_heading;
    QString m_message;
    QPointer<Label> m_headingLabel;
    QPointer<Label> m_label;
};

} // namespace lumagrid
