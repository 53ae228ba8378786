#pragma once

#include <string>

// libcdio writes its own warnings to stderr with no word of which file they
// concern. Once a scope has been made, every libcdio message at warning level
// or above goes to the host's log as "umd: <image>: <message>" (the image of
// the innermost scope alive on that thread, "libcdio" outside any); debug and
// information messages are dropped. A failed library assertion still ends
// the program, as libcdio's own handler does.
namespace plat::umd {

class CDiscLogScope
{
public:
    explicit CDiscLogScope(std::string imageName);
    ~CDiscLogScope();
    CDiscLogScope(const CDiscLogScope&) = delete;
    CDiscLogScope& operator=(const CDiscLogScope&) = delete;

    const std::string& GetImageName() const { return m_imageName; }

private:
    std::string m_imageName;
    const CDiscLogScope* m_outer;
};

}  // namespace plat::umd
