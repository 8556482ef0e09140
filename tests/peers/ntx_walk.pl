#!/usr/bin/perl
# Walks an NTX index with XBase::Index and prints one "key<TAB>recno"
# line per entry, in the order the index gives them.
# Usage: ntx_walk.pl INDEX C|N
use strict;
use warnings;
use XBase::Index;

my ($file, $type) = @ARGV;
my $index = XBase::Index->new($file, 'type' => $type)
  or die "cannot open $file: " . XBase::Index->errstr . "\n";
$index->prepare_select or die "cannot walk $file: " . $index->errstr . "\n";
while (my ($key, $recno) = $index->fetch) {
  print "$key\t$recno\n";
}
