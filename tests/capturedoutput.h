// Test helper: standard output and error of this process go to files while it lives, from the
// descriptors up, so that printf, std::cerr and Qt's messages are all caught.
#pragma once

#include "testfiles.h"

#include <QByteArray>
#include <QList>
#include <QTemporaryFile>

#include <cstdio>
#include <memory>
#include <vector>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

class CapturedOutput
{
public:
    CapturedOutput()
    {
#ifdef Q_OS_UNIX
        std::fflush(stdout);
        std::fflush(stderr);
        for (int stream : {1, 2}) {
            auto file = std::make_unique<QTemporaryFile>();
            if (!file->open())
                return;
            saved.append(::dup(stream));
            ::dup2(file->handle(), stream);
            files.push_back(std::move(file));
        }
        capturing = true;
#endif
    }

    // Output not taken through restore(), such as a failed check's message, goes on to the console.
    ~CapturedOutput()
    {
        const QByteArray output = restore();
        std::fwrite(output.constData(), 1, std::size_t(output.size()), stdout);
    }

    CapturedOutput(const CapturedOutput &) = delete;
    CapturedOutput &operator=(const CapturedOutput &) = delete;

    // Ends the capture and gives all that was written.
    QByteArray restore()
    {
        QByteArray output;
#ifdef Q_OS_UNIX
        if (!capturing)
            return output;
        std::fflush(stdout);
        std::fflush(stderr);
        for (int stream : {1, 2}) {
            ::dup2(saved.at(stream - 1), stream);
            ::close(saved.at(stream - 1));
        }
        for (const auto &file : files)
            output += fileBytes(file->fileName());
        capturing = false;
#endif
        return output;
    }

    // False where the streams cannot be redirected: not a Unix system, or no temporary file.
    bool isCapturing() const
    {
        return capturing;
    }

private:
    std::vector<std::unique_ptr<QTemporaryFile>> files;
    QList<int> saved;
    bool capturing = false;
};
