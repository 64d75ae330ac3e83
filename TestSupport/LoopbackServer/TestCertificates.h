#pragma once
// A certificate authority made for the tests of one process, and a server
// certificate it signed for 127.0.0.1 and "localhost". Clients keep their
// certificate checks on and trust the CA through its PEM file.

#include <string>

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;

namespace testsupport {

class TestCertificates
{
public:
    // Made on first use (thread-safe); the CA file is removed at exit.
    static const TestCertificates& instance();

    // The PEM file holding the CA certificate.
    const std::string& caFile() const { return m_caFile; }
    // Owned here; a server takes its own references.
    X509* serverCertificate() const { return m_serverCertificate; }
    EVP_PKEY* serverKey() const { return m_serverKey; }

    TestCertificates(const TestCertificates&) = delete;
    TestCertificates& operator=(const TestCertificates&) = delete;
    ~TestCertificates();

private:
    TestCertificates();

    std::string m_caFile;
    EVP_PKEY* m_caKey;
    X509* m_caCertificate;
    EVP_PKEY* m_serverKey;
    X509* m_serverCertificate;
};

}
