#pragma once
// Stand-in for the analytics service until its own library lands: only what the bindings'
// service class needs of it (construction over the identity; a handle class whose one virtual
// operation is its destructor). It logs and uploads nothing.

namespace svc {

class Identity;

class Analytics
{
public:
    // A null identity throws svc::Exception: the service needs one.
    explicit Analytics(Identity* identity);
    virtual ~Analytics();
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    Identity* getIdentity() const { return m_identity; }

private:
    Identity* m_identity;
};

}
