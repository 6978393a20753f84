#pragma once
// The loopback test certificates and the client's trust in their CA.

#include <QString>

namespace corvel::test {

// The folder of the test certificates (<build>/certs): ca.pem, server.pem, server.key and the
// untrusted other-ca.pem, other-server.pem, other-server.key. Made with scripts/make-certs on
// first use when missing; throws std::runtime_error when they cannot be made.
QString testCertDir();

// Makes the client trust the test CA (ca.pem) through its CA setting, once per process.
void trustTestCa();

}  // namespace corvel::test
