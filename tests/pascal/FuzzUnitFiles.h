#pragma once
// One fuzz input as a script with up to two script units: the input is cut
// at lines that read "#unit"; the part before the first such line is the
// script, the next two parts become the units FuzzA.psc and FuzzB.psc in a
// folder on the engine's library path (the script names them in its own
// `uses`). The folder is made once and reused; each input writes its unit
// files once and removes those of the previous input it does not have, so
// an input always runs the same way.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

class FuzzUnitFiles
{
public:
    QString folder() const { return m_dir.path(); }

    // Writes the units of the input and gives back its script part.
    QByteArray split(const QByteArray &input)
    {
        static const QByteArray marker = "\n#unit\n";
        QByteArray parts[3];
        qsizetype from = 0;
        for (int i = 0; i < 3; ++i) {
            const qsizetype at = i < 2 ? input.indexOf(marker, from) : -1;
            parts[i] = input.mid(from, at < 0 ? -1 : at - from);
            if (at < 0) {
                for (int k = i + 1; k < 3; ++k)
                    parts[k].clear();
                m_count = i;
                break;
            }
            from = at + marker.size();
        }
        static const char *const names[2] = {"FuzzA.psc", "FuzzB.psc"};
        for (int i = 0; i < 2; ++i) {
            const QString file = QDir(m_dir.path()).filePath(QLatin1String(names[i]));
            if (i < m_count) {
                QFile f(file);
                if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                    f.write(parts[i + 1]);
            } else if (i < m_written) {
                QFile::remove(file);
            }
        }
        m_written = m_count;
        return parts[0];
    }

private:
    QTemporaryDir m_dir;
    int m_count = 0;   // units of the current input
    int m_written = 0; // unit files in the folder
};
