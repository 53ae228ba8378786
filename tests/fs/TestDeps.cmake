find_package(OpenSSL REQUIRED COMPONENTS Crypto)
set(AesCipherTest_DEPS OpenSSL::Crypto)
set(HmacSha1Test_DEPS OpenSSL::Crypto)
