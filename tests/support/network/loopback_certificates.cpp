/*
 * Builds a throwaway certificate chain with OpenSSL: a self-signed P-256 authority and a server
 * certificate signed by the authority's key. The authority comes first, because the server
 * certificate takes its issuer name and authority key identifier from it. Only the two
 * certificates and the server's key reach the disk; the authority's key is gone when the
 * constructor returns. The failures that are checked end in a std::runtime_error thrown out of the
 * constructor.
 */
#include "loopback_certificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace KVR::test {

namespace {

struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateFree {
  void operator()(X509* certificate) const { X509_free(certificate); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Certificate = std::unique_ptr<X509, CertificateFree>;

// Throws, so a raw handle that no unique_ptr owns has to be released before a check that can fail
// after it was obtained.
void require(bool condition, const char* what) {
  if (!condition) throw std::runtime_error(std::string("certificate generation failed: ") + what);
}

Key makeKey() {
  char curve[] = "P-256";  // the key generator takes the curve name as char*
  Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", curve));
  require(key != nullptr, "key");
  return key;
}

// The context gives OpenSSL the two certificates from which it computes values such as "hash" and
// "keyid". X509_add_ext stores a copy, so the extension made here is still freed here; -1 appends
// it.
void addExtension(X509* certificate, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  require(extension != nullptr, "extension");
  X509_add_ext(certificate, extension, -1);
  X509_EXTENSION_free(extension);
}

// Signed by issuerKey; a null issuer makes it self-signed.
Certificate makeCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey,
                            long serial) {
  Certificate certificate(X509_new());
  require(certificate != nullptr, "certificate");
  X509* raw = certificate.get();
  // The version field counts from zero: 2 means X.509 v3, the version that allows extensions.
  X509_set_version(raw, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(raw), serial);
  // Valid from an hour ago, which tolerates a slightly slow clock, until 7 * 24 * 3600 = 604800
  // seconds from now.
  X509_gmtime_adj(X509_getm_notBefore(raw), -3600);
  X509_gmtime_adj(X509_getm_notAfter(raw), 7 * 24 * 3600);
  X509_set_pubkey(raw, key);
  X509_NAME* name = X509_get_subject_name(raw);
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Velmora tests"),
                             -1, -1, 0);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1,
                             -1, 0);
  // A self-signed certificate is its own issuer, so its subject name must be complete before it is
  // copied as the issuer name below.
  X509* signer = issuer != nullptr ? issuer : raw;
  X509_set_issuer_name(raw, X509_get_subject_name(signer));
  // Hashes the certificate's public key, which therefore has to be set already.
  addExtension(raw, signer, NID_subject_key_identifier, "hash");
  if (issuer == nullptr) {
    addExtension(raw, signer, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(raw, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    // Copies the issuer's subject key identifier, which the authority received when it went
    // through this function itself.
    addExtension(raw, signer, NID_authority_key_identifier, "keyid");
    addExtension(raw, signer, NID_basic_constraints, "critical,CA:FALSE");
    addExtension(raw, signer, NID_key_usage, "critical,digitalSignature,keyEncipherment");
    addExtension(raw, signer, NID_ext_key_usage, "serverAuth");
    addExtension(raw, signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
  }
  // Signing comes last because the signature covers every field and extension above. X509_sign
  // returns the signature's size, or 0 on failure.
  require(X509_sign(raw, issuerKey, EVP_sha256()) > 0, "signature");
  return certificate;
}

void writeCertificate(const std::string& path, X509* certificate) {
  FILE* file = std::fopen(path.c_str(), "w");
  require(file != nullptr, "open certificate file");
  // The result is kept until the file is closed, so that a throw does not leak the handle.
  bool written = PEM_write_X509(file, certificate) == 1;
  std::fclose(file);
  require(written, "write certificate");
}

void writeKey(const std::string& path, EVP_PKEY* key) {
  FILE* file = std::fopen(path.c_str(), "w");
  require(file != nullptr, "open key file");
  // Without a cipher the key is written unencrypted, so loading it needs no passphrase.
  bool written = PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  std::fclose(file);
  require(written, "write key");
}

}  // namespace

// The paths are built from _directory, which works because it is declared before them and so is
// constructed first.
LoopbackCertificates::LoopbackCertificates()
    : _caBundlePath(_directory.file("ca.pem")),
      _certificatePath(_directory.file("server.pem")),
      _keyPath(_directory.file("server-key.pem")) {
  Key authorityKey = makeKey();
  Certificate authority = makeCertificate(authorityKey.get(), "Velmora test authority", nullptr,
                                          authorityKey.get(), 1);
  Key serverKey = makeKey();
  Certificate server = makeCertificate(serverKey.get(), "127.0.0.1", authority.get(), authorityKey.get(), 2);
  writeCertificate(_caBundlePath, authority.get());
  writeCertificate(_certificatePath, server.get());
  writeKey(_keyPath, serverKey.get());
}

}  // namespace KVR::test
