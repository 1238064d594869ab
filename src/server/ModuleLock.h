// ModuleLock: the one thing a server object needs of the module, holding and releasing a module
// lock. The class factory depends on this alone, so it knows nothing else of the module.
#pragma once

class ModuleLock {
public:
    virtual void Lock() = 0;
    // False, the count staying 0, when there is no lock to release.
    virtual bool Unlock() = 0;

protected:
    ~ModuleLock() = default;
};
