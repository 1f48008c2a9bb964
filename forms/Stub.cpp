namespace affine { void FormsStub() {} }
