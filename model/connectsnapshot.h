#pragma once

#include <QBitArray>
#include <QVector>

// The register values a device had when the program connected to it: the first value
// read from each address after the connection was made. Later reads of the same
// address do not change it, so the device can be compared with how it was found.
class ConnectSnapshot
{
public:
    ConnectSnapshot();

    // Forgets everything (a new connection starts).
    void reset();
    // Takes the words of a read, for the addresses not taken yet. Words outside the
    // register image are ignored.
    void capture(int address, const QVector<quint16> &words);
    // Every word of address .. address + count - 1 has been taken.
    bool has(int address, int count) const;
    QVector<quint16> words(int address, int count) const;
    bool isEmpty() const { return m_taken == 0; }

private:
    QVector<quint16> m_words;
    QBitArray m_have;
    int m_taken = 0;
};
