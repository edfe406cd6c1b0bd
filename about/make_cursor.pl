#!/usr/bin/perl
# Builds a 32x32 monochrome .cur file from a text picture, hot spot (0, 0):
#   make_cursor.pl PICTURE OUTPUT
# Picture: 32 lines of 32 characters; '#' black, '+' white, '.' transparent.
use strict;
use warnings;

my ($in, $out) = @ARGV;
die "usage: make_cursor.pl PICTURE OUTPUT\n" unless defined $out;
open(my $fh, '<', $in) or die "$in: $!\n";
chomp(my @rows = <$fh>);
close($fh);
die "$in: expected 32 lines, found " . @rows . "\n" unless @rows == 32;

my (@xor, @and);
for my $y (0 .. 31) {
    my $row = $rows[$y];
    die "$in:" . ($y + 1) . ": expected 32 characters\n" unless length($row) == 32;
    die "$in:" . ($y + 1) . ": only '#', '+' and '.' are allowed\n" if $row =~ /[^#+.]/;
    (my $white = $row) =~ tr/#+./010/;
    (my $clear = $row) =~ tr/#+./001/;
    push @xor, pack('B32', $white);
    push @and, pack('B32', $clear);
}

# DIB rows run bottom-up; the height covers the XOR image and the AND mask.
my $bits = join('', reverse @xor) . join('', reverse @and);
my $header = pack('VVVvvVVVVVV', 40, 32, 64, 1, 1, 0, length($bits), 0, 0, 2, 0);
my $palette = pack('V2', 0x000000, 0xFFFFFF);
my $image = $header . $palette . $bits;
my $dir = pack('vvv', 0, 2, 1) . pack('CCCCvvVV', 32, 32, 2, 0, 0, 0, length($image), 22);

open(my $cur, '>:raw', $out) or die "$out: $!\n";
print $cur $dir, $image;
close($cur) or die "$out: $!\n";
