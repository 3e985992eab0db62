#pragma once

#include "OffscreenProgram.h"

#include <QRandomGenerator>

namespace lumagrid {

/// Does anything at all to the program, sensible or not, often without waiting for the last thing to be done.
class RandomUser {
public:
    RandomUser(OffscreenProgram& program, quint32 seed) : m_program(program), m_random(seed) {}

    void act();

private:
    void sendCommand();
    void useEditor();
    void controlRun();
    void disturbDesktop();
    void useWindow();
    void useMenu(QWidget* menu);
    void wait();

    void doOneOf(std::initializer_list<std::function<void()>> deeds) { oneOf(deeds)(); }
    template <class T> T oneOf(std::initializer_list<T> values)
    {
        return values.begin()[below(qsizetype(values.size()))];
    }
    /// Now and then an identifier that names nothing.
    template <class Item> QUuid idAmong(const QList<Item>& items)
    {
        return items.isEmpty() || below(20) == 0 ? QUuid::createUuid() : items[below(items.size())].id;
    }
    int below(qsizetype bound) { return m_random.bounded(int(bound)); }
    bool coin() { return below(2) == 0; }
    double fraction() { return m_random.bounded(1.2) - 0.1; }
    QString text();

    OffscreenProgram& m_program;
    QRandomGenerator m_random;
};

} // namespace lumagrid
